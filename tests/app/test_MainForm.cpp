// SPDX-License-Identifier: MIT
#include "app/MainForm.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

// Creates a real TFormMain in each test and drives it through its public members, comparing menus,
// answers and status texts. Two helpers turn menus into string lists, so that one comparison
// covers wording, order and number. TTestChild plays the part of a child window: it lends menus to
// the main window and counts how often it is asked to close. TScriptedUserInterface is not passed
// to the form, yet records its questions and messages, so it has to exist before the form asks
// anything.
QStringList captions(const QList<QMenu *> &menus) {
  QStringList list;
  for (QMenu *menu : menus)
    list << menu->title();
  return list;
}

// Separators are written as "-", so the grouping of the entries is compared along with their
// texts.
QStringList entries(QMenu *menu) {
  QStringList list;
  for (QAction *action : menu->actions())
    list << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return list;
}

// A child window that brings its own Sequence and Edit menus and answers the
// close question as told.
class TTestChild : public TChildForm {
public:
  // The child is the parent of both menus, so they are destroyed with it and must not be used
  // after it is gone.
  TTestChild() {
    Sequence = new QMenu(QStringLiteral("Sequence"), this);
    Edit = new QMenu(QStringLiteral("&Edit"), this);
  }
  // The number decides which main menu is displaced: the menu paired with 1 appears at index 1 of
  // VisibleMenus, the one paired with 2 at index 2.
  QList<TMergedMenu> MergedMenus() const override { return {{1, Sequence}, {2, Edit}}; }
  // Counts before answering, so a refusal is counted too.
  bool CloseQuery() override {
    ++Asked;
    return MayClose;
  }
  QMenu *Sequence;
  QMenu *Edit;
  bool MayClose = true;
  int Asked = 0;
};

TEST(MainForm, TitleMenusAndShortcuts) {
  TFormMain form;
  // The global pointer must already refer to the form when its constructor returns.
  EXPECT_EQ(FormMain, &form);
  EXPECT_EQ(form.windowTitle(), "Quorvant 2.1 (Build 0.97)");
  EXPECT_EQ(form.AppTitle, "Quorvant 2.1 (Build 0.97)");
  // The ampersands are part of the titles and mark the keyboard mnemonic, so a moved or dropped
  // one fails the comparison.
  EXPECT_EQ(captions(form.VisibleMenus()),
            (QStringList{"&File", "&Sequence", "Edit", "&Calc", "Matrix", "Help"}));
  EXPECT_EQ(entries(form.File1), (QStringList{"&New Project", "&Open Project...", "&Save Project",
                                              "Save Project &As...", "-", "&Exit"}));
  EXPECT_EQ(entries(form.Sequence1), (QStringList{"Generate", "Open", "-", "Add to Project"}));
  EXPECT_EQ(entries(form.Edit1), (QStringList{"Fractionate Sequence", "Change Alphabet", "-",
                                              "Make Surrogate Files", "Split FASTA records"}));
  EXPECT_EQ(entries(form.Calc1),
            (QStringList{"Entropy", "-", "&Grammatical Complexity", "Complexity Profile", "-",
                         "Algorithmic Distance", "-", "Surrogate Statistics", "-", "Symbol Statistics"}));
  EXPECT_EQ(entries(form.Matrix1), (QStringList{"New Matrix Window", "Open from Text File"}));
  EXPECT_EQ(entries(form.Help1), (QStringList{"About"}));
  EXPECT_EQ(form.GenerateSequence->shortcut(), QKeySequence("Ctrl+G"));
  EXPECT_EQ(form.OpenSequence->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(form.AddSequenceToProject->shortcut(), QKeySequence("Ctrl+A"));
  for (int panel = 0; panel < 3; ++panel)
    EXPECT_EQ(form.StatusText(panel), "");
}

TEST(MainForm, ChildMenusTakeThePlaceOfTheirGroupWhileActive) {
  TFormMain form;
  form.show();
  auto *child = new TTestChild;
  QMdiSubWindow *window = form.AddChild(child);
  // Activated explicitly, so the result does not depend on which window gets the focus by itself.
  form.WorkArea()->setActiveSubWindow(window);
  QList<QMenu *> menus = form.VisibleMenus();
  // Still six: the child's menus replace main menus and are not added to them.
  ASSERT_EQ(menus.size(), 6);
  EXPECT_EQ(menus[1], child->Sequence);
  EXPECT_EQ(menus[2], child->Edit);
  EXPECT_EQ(menus[3], form.Calc1);
  EXPECT_EQ(menus[4], form.Matrix1);

  window->close();
  // Lets events queued by the close run before the menus are compared. The child is not touched
  // from here on, since closing may have destroyed it.
  QApplication::processEvents();
  EXPECT_EQ(form.VisibleMenus(),
            (QList<QMenu *>{form.File1, form.Sequence1, form.Edit1, form.Calc1, form.Matrix1, form.Help1}));
}

TEST(MainForm, ClosingAsksEveryChildAndCancelKeepsRunning) {
  TFormMain form;
  form.show();
  auto *willing = new TTestChild;
  auto *refusing = new TTestChild;
  refusing->MayClose = false;
  form.AddChild(willing);
  form.AddChild(refusing);
  QCloseEvent event;
  // Sent directly, so the handler has finished when sendEvent returns. A close event starts out
  // accepted, so the false below means that the form ignored it.
  QApplication::sendEvent(&form, &event);
  EXPECT_FALSE(event.isAccepted());
  EXPECT_EQ(refusing->Asked, 1);

  refusing->MayClose = true;
  QCloseEvent again;
  QApplication::sendEvent(&form, &again);
  EXPECT_TRUE(again.isAccepted());
  // Two attempts, two questions: agreeing the first time does not spare the child the second
  // question.
  EXPECT_EQ(willing->Asked, 2);
}

TEST(MainForm, SaveIfFileExistsAsksOnlyForExistingFiles) {
  TFormMain form;
  TTempDir dir;
  TScriptedUserInterface ui;
  // A path where no file exists is approved without a question.
  EXPECT_TRUE(form.SaveIfFileExists(dir.File("new.txt")));
  EXPECT_TRUE(ui.Events.empty());

  std::string existing = dir.Write("old.txt", "x");
  // Used up in order: No makes the first call return false, Yes makes the second return true.
  ui.Answers = {TAnswer::No, TAnswer::Yes};
  EXPECT_FALSE(form.SaveIfFileExists(existing));
  EXPECT_TRUE(form.SaveIfFileExists(existing));
  EXPECT_EQ(ui.Texts("question"),
            (std::vector<std::string>(2, "Do you want to replace \"" + existing + "\"?")));
}

TEST(MainForm, StatusBarAndAbout) {
  TFormMain form;
  TScriptedUserInterface ui;
  form.StatusBar(0, std::string("Grammar Complexity"));
  form.StatusBar(2, QStringLiteral("Step 1"));
  EXPECT_EQ(form.StatusText(0), "Grammar Complexity");
  EXPECT_EQ(form.StatusText(2), "Step 1");
  // A null string clears the panel, which then reads as empty.
  form.StatusBar(0, QString());
  EXPECT_EQ(form.StatusText(0), "");

  form.About1->trigger();
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0],
            "Grammatical Complexity Analysis for Windows\nQuorvant 2.1 (Build 0.97) of August, 2003");
}

} // namespace

// A notice of several lines stays on one line of the Task panel, elided,
// with the whole text as tooltip; the bar keeps its height.
TEST(MainForm, TaskPanelKeepsItsNoticeOnOneLine) {
  TFormMain form;
  // Narrow enough that the notice below cannot fit and has to be elided.
  form.resize(500, 300);
  form.show();
  QApplication::processEvents();
  // Taken after the layout has settled and while the panels are empty, as the height the long
  // notice must not change.
  const int height = form.statusBar()->height();
  const QString notice =
      QStringLiteral("Default Path does not exist:\r\n/a/folder/that/is/gone/long/enough/to/elide"
                     "/in/any/status/bar/of/five/hundred/pixels\r\n\r\nIt has been changed by: \r\n/tmp/");
  form.StatusBar(2, notice);
  QApplication::processEvents();
  EXPECT_EQ(form.statusBar()->height(), height);
  // StatusText gives back the full notice with its line breaks, not the shortened text on the
  // label.
  EXPECT_EQ(form.StatusText(2), notice);
  // The label is recognised by its tooltip, which holds the whole notice; none matching leaves the
  // pointer null and ends the test before it is used.
  QLabel *task = nullptr;
  for (QLabel *label : form.statusBar()->findChildren<QLabel *>())
    if (label->toolTip() == notice)
      task = label;
  ASSERT_NE(task, nullptr);
  EXPECT_FALSE(task->text().contains(QChar('\n')));
  EXPECT_TRUE(task->text().startsWith(QStringLiteral("Default Path"))) << task->text().toStdString();
  // 0x2026 is the ellipsis character, which shows that the end was cut and the beginning kept.
  EXPECT_TRUE(task->text().endsWith(QChar(0x2026)));
  form.StatusBar(2, std::string("Step 1"));
  // The same label now shows a text that fits, complete and without an ellipsis.
  EXPECT_EQ(task->text(), "Step 1");
}
