// SPDX-License-Identifier: MIT
#include "project/SequenceForm.h"

#include "project/BigTextView.h"

#include "ProjectFixture.h"
#include "support/MdiWindows.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Runs the sequence window in the main window's work area through opening, saving, closing, status
// figures, word wrap and editing. A scripted user interface supplies the dialog answers and
// records what was asked, and temporary files let the tests compare saved bytes. A window shows
// its text in MemoSequence or in BigSequence depending on the static BigTextThreshold, and
// SequenceViews sends the same keys through both. That threshold is shared by every window, so
// tests that change it put the old value back afterwards.
class SequenceForm : public TProjectFixture {
protected:
  void SetUp() override {
    TProjectFixture::SetUp();
    // The file dialog is expected to start in this folder, which the first test checks through
    // InitialDir.
    Project->setPropertyValue("Default Path", Dir.Path());
  }

  QList<TformSequence *> windows() const { return WindowsOf<TformSequence>(Main->WorkArea()); }

  QStringList captions() const {
    QStringList list;
    for (TformSequence *form : windows())
      list << form->windowTitle();
    return list;
  }

  // A window showing `lines` as a generated sequence, active in the work area.
  TformSequence *generatedWindow(const std::vector<std::string> &lines, const std::string &caption,
                                 bool modified) {
    auto *form = new TformSequence;
    Main->AddChild(form);
    form->New(lines, caption, modified);
    // Pending layout and resize events are handled here, so callers can read caret rectangles and
    // panel positions straight away.
    QApplication::processEvents();
    return form;
  }
};

TEST_F(SequenceForm, OpenThreeFilesOfWhichTheSecondCannotBeRead) {
  TScriptedUserInterface ui;
  std::string a = Dir.Write("a.txt", "ACGT\r\n");
  std::string missing = Dir.File("b.txt");
  std::string c = Dir.Write("c.txt", "TTAA");
  ui.AnswerFiles({a, missing, c});
  Main->OpenSequence->trigger();
  QApplication::processEvents();

  ASSERT_EQ(ui.FileDialogs.size(), 1u);
  EXPECT_EQ(ui.FileDialogs[0].Title, "Open and Add to Project");
  EXPECT_EQ(ui.FileDialogs[0].InitialDir, Dir.Path());
  EXPECT_TRUE(ui.FileDialogs[0].MultiSelect);
  // The unreadable file gives one message and neither a window nor a project entry, and it does
  // not stop the third file from being opened.
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"ERROR opening Sequence " + missing});
  EXPECT_EQ(captions(), (QStringList{"a.txt", "c.txt"}));
  // The CR LF that ends the file closes the only line and does not show up as an empty second one.
  EXPECT_EQ(windows()[0]->MemoSequence->toPlainText(), "ACGT");
  EXPECT_FALSE(windows()[0]->Modified());
  EXPECT_EQ(windows()[1]->FileName, c);
  EXPECT_EQ(treeText(), "New group{a.txt,c.txt}");
  EXPECT_EQ(Project->getGroupSequenceList("New group"), (std::vector<std::string>{a, c}));
}

TEST_F(SequenceForm, AddToProjectAddsEntriesAndOpensNoWindow) {
  TScriptedUserInterface ui;
  std::string a = Dir.Write("a.txt", "A");
  std::string b = Dir.Write("b.seq", "B");
  ui.AnswerFiles({a, b});
  Main->AddSequenceToProject->trigger();
  ASSERT_EQ(ui.FileDialogs.size(), 1u);
  EXPECT_EQ(ui.FileDialogs[0].Title, "Add to Project");
  EXPECT_TRUE(windows().isEmpty());
  EXPECT_EQ(treeText(), "New group{a.txt,b.seq}");

  ui.AnswerCancel();
  Main->OpenSequence->trigger();
  EXPECT_TRUE(windows().isEmpty());
  EXPECT_EQ(treeText(), "New group{a.txt,b.seq}");
}

TEST_F(SequenceForm, StatusBarShowsTheCaretAfterAClick) {
  TformSequence *form = generatedWindow({"abc", "de", "fghijk"}, "x.txt", false);
  QTextCursor cursor(form->MemoSequence->document()->findBlockByNumber(2));
  // Block 2 is "fghijk", and four characters in is column 5 because columns count from 1. Each
  // line break counts as one character, so the caret has 3 + 1 + 2 + 1 + 4 = 11 characters before
  // it, and the whole text has 13.
  cursor.setPosition(cursor.position() + 4);
  QRect caret = form->MemoSequence->cursorRect(cursor);
  QTest::mouseClick(form->MemoSequence->viewport(), Qt::LeftButton, {},
                    QPoint(caret.left() + 1, caret.center().y()));
  EXPECT_EQ(form->Panels[0]->text(), "Line 3: Col 5");
  EXPECT_EQ(form->Panels[1]->text(), "Lines: 3");
  EXPECT_EQ(form->Panels[2]->text(), "Characters: 13");
  EXPECT_EQ(form->Panels[3]->text(), "Characters to cursor: 11");

  // Figures shown before a file is opened into the window follow its text.
  const std::string file = Dir.Write("opened.txt", "ACGT\r\nAC\r\n");
  // ACGT and AC are 6 characters in 2 lines, and the break between them makes 7. The break at the
  // end of the file is not counted.
  ASSERT_TRUE(form->Open(file));
  EXPECT_EQ(form->Panels[1]->text(), "Lines: 2");
  EXPECT_EQ(form->Panels[2]->text(), "Characters: 7");
}

// Long figures widen their panels where the window has room; in a narrow
// window every panel stays inside the bar, beside the next, and drops words
// in front of its figure rather than cut it, keeping the word before it. Short figures leave the
// designed widths.
TEST_F(SequenceForm, StatusPanelsGrowToTheirFiguresAndFitANarrowWindow) {
  TformSequence *form = generatedWindow({std::string(1000000, 'a')}, "x.txt", false);
  QTest::keyClick(form->MemoSequence, Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(form->Panels[0]->text(), "Line 1: Col 1000001");
  EXPECT_EQ(form->Panels[2]->text(), "Characters: 1000000");
  // Lower bounds for the panel widths in pixels; the last panel has none and may shrink freely.
  const int designed[4] = {110, 80, 120, 0};
  auto *window = qobject_cast<QMdiSubWindow *>(form->parentWidget());
  ASSERT_NE(window, nullptr);
  // Wide, then as narrow as the window lets a user make it.
  for (const bool room : {true, false}) {
    // The narrow width comes from the window itself, so the test follows the platform's fonts and
    // frame sizes instead of relying on a fixed number.
    const int width = room ? 900 : window->minimumSizeHint().width();
    window->resize(width, window->height());
    QApplication::processEvents();
    int right = 0;
    for (int i = 0; i < 4; ++i) {
      const TStatusPanel *panel = form->Panels[i];
      const std::string text = panel->text().toStdString();
      // Here right still holds the edge of the panel before, so a panel that overlaps its left
      // neighbour fails.
      EXPECT_GE(panel->geometry().left(), right) << width << ": " << text;
      right = panel->geometry().right();
      EXPECT_LE(right, form->StatusBar1->contentsRect().right()) << width << ": " << text;
      EXPECT_GE(panel->width(), designed[i]) << width << ": " << i;
      // The shown text can be shorter than text(). The section call below takes the last two
      // words, so "Characters to cursor: 1000000" must at least end in "cursor: 1000000".
      const QString shown = panel->ShownText();
      // At least the figure and the word before it, whole.
      EXPECT_TRUE(shown.endsWith(panel->text().section(QChar(' '), -2))) << width << ": " << shown.toStdString();
      if (room) {
        EXPECT_GE(panel->width(), panel->sizeHint().width()) << text;
        EXPECT_EQ(shown, panel->text());
      }
    }
    if (!room) {
      // The fourth panel has the longest text and no room for it in the narrow window, so an
      // ellipsis, U+2026, stands in for the words dropped at its front.
      EXPECT_TRUE(form->Panels[3]->ShownText().startsWith(QChar(0x2026)));
    }
  }
}

TEST_F(SequenceForm, SaveOfAGeneratedWindowAsksForANameAndTheReplaceQuestion) {
  TScriptedUserInterface ui;
  TformSequence *form = generatedWindow({"0.5", "0\r\n1\r\n"}, "Gen.txt", true);
  std::string existing = Dir.Write("old.txt", "keep");

  ui.AnswerFiles({existing});
  ui.Answers = {TAnswer::No};
  // Answering No to the replace question counts as a failed save: the other file, the caption and
  // the modified flag all stay as they were.
  EXPECT_FALSE(form->Save());
  ASSERT_EQ(ui.FileDialogs.size(), 1u);
  EXPECT_EQ(ui.FileDialogs[0].Title, "Save");
  EXPECT_EQ(ui.FileDialogs[0].FileName, "Gen.txt");
  EXPECT_EQ(ui.Texts("question"), std::vector<std::string>{"\"old.txt\" already exists\nReplace it?"});
  EXPECT_EQ(TTempDir::Read(existing), "keep");
  EXPECT_EQ(form->windowTitle(), "Gen.txt");
  EXPECT_TRUE(form->Modified());

  ui.AnswerFiles({existing});
  ui.Answers = {TAnswer::Yes};
  EXPECT_TRUE(form->Save());
  EXPECT_EQ(TTempDir::Read(existing), "0.5\r\n0\r\n1\r\n\r\n");
  EXPECT_EQ(form->windowTitle(), "old.txt");
  EXPECT_EQ(form->FileName, existing);
  EXPECT_FALSE(form->Modified());

  // Now it has a file: Save writes it without a dialog.
  form->MemoSequence->appendPlainText("x");
  // appendPlainText starts a new line after the empty last one, so the file grows by just x and
  // its CR LF. The dialog count stays at the two from the earlier saves.
  EXPECT_TRUE(form->Save());
  EXPECT_EQ(TTempDir::Read(existing), "0.5\r\n0\r\n1\r\n\r\nx\r\n");
  EXPECT_EQ(ui.FileDialogs.size(), 2u);
}

TEST_F(SequenceForm, OpenAndSaveKeepEveryByte) {
  // The bytes E9, FF and 80 do not form valid UTF-8 here, so a conversion that replaced invalid
  // input would change the file. The text also has an empty line and no break at its end.
  std::string bytes = "AC\r\nG\xE9\xFF\x80T\r\n\r\n!";
  std::string file = Dir.Write("bytes.txt", bytes);
  TformSequence *form = TformSequence::OpenInNewWindow(file);
  ASSERT_NE(form, nullptr);
  form->MemoSequence->document()->setModified(true);
  ASSERT_TRUE(form->Save());
  // Every line ends with CR LF, so only the last line gains one.
  EXPECT_EQ(TTempDir::Read(file), bytes + "\r\n");
}

TEST_F(SequenceForm, CloseQuestionAnswers) {
  // Closes says whether the window goes away after the answer, and File is what the disk then
  // holds. Cancel and No both leave the old file, but only No gives up the edit and closes.
  const struct {
    TAnswer Answer;
    bool Closes;
    std::string File;
  } cases[] = {
      {TAnswer::Cancel, false, "old"},
      {TAnswer::No, true, "old"},
      {TAnswer::Yes, true, "new\r\n"},
  };
  for (const auto &c : cases) {
    TScriptedUserInterface ui;
    std::string file = Dir.Write("s.txt", "old");
    TformSequence *form = TformSequence::OpenInNewWindow(file);
    ASSERT_NE(form, nullptr);
    // Replacing the selection is an edit and marks the document as modified. Calling setPlainText
    // would reset that flag, and the close would then have nothing to ask about.
    form->MemoSequence->selectAll();
    form->MemoSequence->insertPlainText("new");
    ui.Answers = {c.Answer};
    // A QPointer turns null when its object is deleted, so alive can still be tested when form may
    // already dangle.
    QPointer<TformSequence> alive(form);
    form->Close1->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ui.Texts("question"), std::vector<std::string>{"Save changes to s.txt?"});
    EXPECT_EQ(alive.isNull(), c.Closes);
    EXPECT_EQ(TTempDir::Read(file), c.File);
    if (!c.Closes) {
      EXPECT_EQ(form->MemoSequence->toPlainText(), "new");
      // After Cancel the window is still open with its edit. Clearing the flag lets the second
      // close go through without a question, for which no answer is left in the script.
      form->MemoSequence->document()->setModified(false);
      form->Close1->trigger();
      QApplication::processEvents();
      EXPECT_TRUE(alive.isNull());
    }
  }
  // An unmodified window closes without a question.
  TScriptedUserInterface ui;
  TformSequence *form = TformSequence::OpenInNewWindow(Dir.Write("t.txt", "t"));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->CloseQuery());
  EXPECT_TRUE(ui.Events.empty());
}

TEST_F(SequenceForm, AFailedSaveKeepsTheWindowModifiedAndOpen) {
  TScriptedUserInterface ui;
  TformSequence *form = generatedWindow({"1"}, "Gen.txt", true);
  // The test creates no folder named missing, so the write fails even though the answer is Yes.
  // CloseQuery must then return false, or the window would close and take the unsaved text with
  // it.
  form->FileName = Dir.File("missing/Gen.txt");
  ui.Answers = {TAnswer::Yes};
  EXPECT_FALSE(form->CloseQuery());
  EXPECT_EQ(ui.Texts("error").size(), 1u);
  EXPECT_TRUE(form->Modified());
}

TEST_F(SequenceForm, WordWrapOffKeepsLongLinesOnOneLine) {
  TformSequence *form = generatedWindow({std::string(2000, 'A')}, "long.txt", false);
  form->parentWidget()->resize(400, 300);
  QApplication::processEvents();
  // The text is a single block, so its layout's line count is the number of rows that wrapping
  // makes of it: more than 1 when wrapped, exactly 1 when not.
  auto visualLines = [form] { return form->MemoSequence->document()->firstBlock().layout()->lineCount(); };
  EXPECT_TRUE(form->WordWrap1->isChecked());
  EXPECT_GT(visualLines(), 1);
  EXPECT_EQ(form->MemoSequence->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

  form->WordWrap1->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(form->WordWrap1->isChecked());
  EXPECT_EQ(visualLines(), 1);
  EXPECT_EQ(form->MemoSequence->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(form->MemoSequence->horizontalScrollBar()->isVisible());
  // A maximum above 0 shows that the bar can really scroll, as the 2000 characters are far wider
  // than the window.
  EXPECT_GT(form->MemoSequence->horizontalScrollBar()->maximum(), 0);

  form->WordWrap1->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(form->WordWrap1->isChecked());
  EXPECT_GT(visualLines(), 1);
}

TEST_F(SequenceForm, BringsItsSequenceAndEditMenus) {
  TformSequence *form = generatedWindow({"A"}, "a.txt", false);
  Main->WorkArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(form->parentWidget()));
  QList<QMenu *> menus = Main->VisibleMenus();
  ASSERT_GE(menus.size(), 3);
  EXPECT_EQ(menus[1], form->Sequence1);
  EXPECT_EQ(menus[2], form->Edit1);
  // The first two entries are compared by pointer: the window's menu holds the main window's own
  // actions, not copies of them.
  QList<QAction *> entries = form->Sequence1->actions();
  ASSERT_GE(entries.size(), 2);
  EXPECT_EQ(entries[0], Main->GenerateSequence);
  EXPECT_EQ(entries[1], Main->OpenSequence);
  EXPECT_FALSE(form->Print1->isEnabled());
  EXPECT_FALSE(form->Printersetup1->isEnabled());
}

TEST_F(SequenceForm, EditorKeysWorkDespiteTheMainWindowsShortcuts) {
  // Ctrl+A is also Add to Project; in the editor it selects the text.
  TScriptedUserInterface ui;
  TformSequence *form = generatedWindow({"ACGT", "TT"}, "a.txt", false);
  // Qt matches shortcuts against the active window and the focus. Without these steps the main
  // window's Ctrl+A might not compete with the editor at all, and the test would prove nothing.
  Main->activateWindow();
  form->MemoSequence->setFocus();
  QApplication::processEvents();
  QTest::keyClick(form->MemoSequence, Qt::Key_A, Qt::ControlModifier);
  // ACGT, the line break and TT make 4 + 1 + 2 = 7 selected characters. The empty dialog list then
  // shows that Add to Project did not run too.
  EXPECT_EQ(form->MemoSequence->textCursor().selectedText().size(), 7);
  EXPECT_TRUE(ui.FileDialogs.empty());
  QTest::keyClick(form->MemoSequence, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(form->MemoSequence->toPlainText(), "");
}

// The same keys give the same caret, figures and copies in the text editor
// and in the view for big texts (forced here on a small text).
class SequenceViews : public SequenceForm, public testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    SequenceForm::SetUp();
    // With a threshold of 0 even the short test texts go to the big view; with the saved value
    // they stay in the text editor.
    TformSequence::BigTextThreshold = GetParam() ? 0 : Saved;
  }
  void TearDown() override {
    TformSequence::BigTextThreshold = Saved;
    SequenceForm::TearDown();
  }
  // Initialised when the fixture object is built, before SetUp changes the static, so it holds the
  // value that TearDown has to restore.
  const std::size_t Saved = TformSequence::BigTextThreshold;
};

TEST_P(SequenceViews, KeysMoveTheCaretAndCopyTheSelection) {
  TScriptedUserInterface ui;
  TformSequence *form = generatedWindow({"abc", "de", "fghijk"}, "x.txt", false);
  ASSERT_EQ(form->ShowsBigText(), GetParam());
  QWidget *editor = GetParam() ? static_cast<QWidget *>(form->BigSequence) : form->MemoSequence;
  Main->activateWindow();
  editor->setFocus();
  QApplication::processEvents();
  struct TStep {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char *Place;
    int ToCursor;
  };
  // Each step starts where the one before left the caret, so the order matters. Up from column 7
  // stops at column 3 because "de" is shorter, and Left at the very start of the text does not
  // move.
  const TStep steps[] = {
      {Qt::Key_Down, {}, "Line 2: Col 1", 4},
      {Qt::Key_End, {}, "Line 2: Col 3", 6},
      {Qt::Key_Right, {}, "Line 3: Col 1", 7},
      {Qt::Key_End, Qt::ControlModifier, "Line 3: Col 7", 13},
      {Qt::Key_Up, {}, "Line 2: Col 3", 6},
      // Moving down again comes back to the column the caret came from.
      {Qt::Key_PageDown, {}, "Line 3: Col 7", 13},
      {Qt::Key_Left, Qt::ShiftModifier, "Line 3: Col 6", 12},
      {Qt::Key_Left, Qt::ShiftModifier, "Line 3: Col 5", 11},
      {Qt::Key_Home, Qt::ControlModifier, "Line 1: Col 1", 0},
      {Qt::Key_Left, {}, "Line 1: Col 1", 0},
  };
  for (const TStep &step : steps) {
    QTest::keyClick(editor, step.Key, step.Modifiers);
    EXPECT_EQ(form->Panels[0]->text().toStdString(), step.Place) << step.Key;
    EXPECT_EQ(form->Panels[3]->text().toStdString(), "Characters to cursor: " + std::to_string(step.ToCursor))
        << step.Key;
    // The selection grows backwards from the end of the text, so the first Shift+Left copies "k"
    // and the second "jk". Copying must not drop the selection, or the second copy would be just
    // "j".
    if (step.Modifiers & Qt::ShiftModifier) {
      QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
      EXPECT_EQ(QApplication::clipboard()->text(), step.ToCursor == 12 ? "k" : "jk");
    }
  }
  EXPECT_EQ(form->Panels[1]->text(), "Lines: 3");
  EXPECT_EQ(form->Panels[2]->text(), "Characters: 13");
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "abc\nde\nfghijk");
  EXPECT_TRUE(ui.FileDialogs.empty());
  EXPECT_FALSE(form->Modified());
}

TEST_P(SequenceViews, TypingAndDeletingAreSaved) {
  const std::string file = Dir.Write("s.txt", "AC\r\nGTAC\r\n");
  TformSequence *form = TformSequence::OpenInNewWindow(file);
  ASSERT_TRUE(form);
  ASSERT_EQ(form->ShowsBigText(), GetParam());
  QWidget *editor = GetParam() ? static_cast<QWidget *>(form->BigSequence) : form->MemoSequence;
  // Starting from AC and GTAC, the keys append xy and take y back, then delete the A at the start
  // and put a line break there. This leaves an empty line, C and GTACx.
  QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(editor, "xy");
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Delete);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_TRUE(form->Modified());
  EXPECT_EQ(form->Text(), "\nC\nGTACx");
  ASSERT_TRUE(form->Save());
  EXPECT_FALSE(form->Modified());
  EXPECT_EQ(TTempDir::Read(file), "\r\nC\r\nGTACx\r\n");
  // Delete (Ctrl+D) takes the selection away.
  Main->activateWindow();
  editor->setFocus();
  QApplication::processEvents();
  QTest::keyClick(editor, Qt::Key_Down);
  QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClick(editor, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(form->Text(), "\nC\n");
}

// A caret placed on the last whole row on screen stays on screen when the
// window gets lower or narrower (its long line then takes more rows).
TEST_P(SequenceViews, ResizeKeepsTheCaretOnScreen) {
  TformSequence *form = generatedWindow({std::string(20000, 'a')}, "r.txt", false);
  ASSERT_EQ(form->ShowsBigText(), GetParam());
  QWidget *page = GetParam() ? form->BigSequence->viewport() : form->MemoSequence->viewport();
  auto caretShown = [&] {
    return GetParam() ? form->BigSequence->CaretShown()
                      : page->rect().contains(form->MemoSequence->cursorRect());
  };
  QWidget *window = form->parentWidget();
  for (const QSize &size : {QSize(500, 180), QSize(300, 180)}) {
    // Going back to the large size first gives both cases the same starting layout.
    window->resize(600, 400);
    QApplication::processEvents();
    const int row = page->fontMetrics().lineSpacing();
    // The height is rounded down to whole rows, then half a row is taken off to hit the middle of
    // the last one. With a height of 200 and rows of 15, that is 13 * 15 - 7 = 188, inside the row
    // from 180 to 195.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(row, page->height() / row * row - row / 2));
    ASSERT_TRUE(caretShown());
    window->resize(size);
    QApplication::processEvents();
    EXPECT_TRUE(caretShown()) << size.width() << "x" << size.height();
  }
}

// The returned names become part of the test names, so they have to differ and may contain no
// spaces.
INSTANTIATE_TEST_SUITE_P(Views, SequenceViews, testing::Bool(), [](const testing::TestParamInfo<bool> &info) {
  return info.param ? "BigTextView" : "TextEditor";
});

// The big view takes over only above the threshold, and a click there places
// the caret as in the editor.
TEST_F(SequenceForm, TextsAboveTheThresholdGoToTheBigView) {
  const std::size_t saved = TformSequence::BigTextThreshold;
  // a.txt has 15 bytes but 13 characters once each CR LF counts as one, which only equals the
  // threshold and stays in the editor. b.txt has one letter more; its 14 characters, without the
  // final break, go over it.
  TformSequence::BigTextThreshold = 13;
  TformSequence *form = TformSequence::OpenInNewWindow(Dir.Write("a.txt", "abc\r\nde\r\nfghijk"));
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->ShowsBigText());
  ASSERT_TRUE(form->Open(Dir.Write("b.txt", "abc\nde\nfghijkl\n")));
  EXPECT_TRUE(form->ShowsBigText());
  EXPECT_TRUE(form->MemoSequence->isHidden());
  EXPECT_EQ(form->MemoSequence->toPlainText(), "");
  TBigTextView *view = form->BigSequence;
  const QFontMetrics metrics = view->fontMetrics();
  // The click lands one pixel past "fghi" and two and a half rows down, which is the middle of the
  // third row. The caret goes to column 5, with 7 + 4 = 11 characters before it.
  QTest::mouseClick(
      view->viewport(), Qt::LeftButton, {},
      QPoint(metrics.horizontalAdvance("fghi") + 1, metrics.lineSpacing() * 2 + metrics.lineSpacing() / 2));
  EXPECT_EQ(form->Panels[0]->text(), "Line 3: Col 5");
  EXPECT_EQ(form->Panels[1]->text(), "Lines: 3");
  EXPECT_EQ(form->Panels[2]->text(), "Characters: 14");
  EXPECT_EQ(form->Panels[3]->text(), "Characters to cursor: 11");
  // Opening a text within the threshold in the same window has to bring the editor back and fill
  // it again, since it was emptied above.
  ASSERT_TRUE(form->Open(Dir.File("a.txt")));
  EXPECT_FALSE(form->ShowsBigText());
  EXPECT_EQ(form->MemoSequence->toPlainText(), "abc\nde\nfghijk");
  TformSequence::BigTextThreshold = saved;
}

// Rows of a long line wrap at the view's width: Down moves one row on, End
// goes to the row's end; without wrapping the line stays one row and
// scrolls sideways.
TEST_F(SequenceForm, TheBigViewWrapsLongLinesIntoRows) {
  const std::size_t saved = TformSequence::BigTextThreshold;
  TformSequence::BigTextThreshold = 0;
  TformSequence *form = generatedWindow({std::string(1000, 'a'), "bb"}, "w.txt", false);
  TBigTextView *view = form->BigSequence;
  ASSERT_TRUE(form->ShowsBigText());
  // The number of characters in a row, taking the width of M for every character. The expected
  // columns below are all worked out from it.
  const int columns = view->viewport()->width() / view->fontMetrics().horizontalAdvance(QLatin1Char('M'));
  ASSERT_GT(columns, 10);
  QTest::keyClick(view, Qt::Key_Right);
  QTest::keyClick(view, Qt::Key_Down);
  // Right puts the caret after 1 character and Down adds a full row. With 80 columns that is 81
  // characters before it, so column 82; End then goes to the end of this second row, column 161.
  EXPECT_EQ(form->Panels[0]->text(), QStringLiteral("Line 1: Col %1").arg(columns + 2));
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ(form->Panels[0]->text(), QStringLiteral("Line 1: Col %1").arg(2 * columns + 1));
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_Up);
  // The caret comes from the end of "bb", two characters in, and goes to the last row of the long
  // line. With 80 columns that row starts after 999 / 80 * 80 = 960 characters, which gives column
  // 963.
  EXPECT_EQ(form->Panels[0]->text(), QStringLiteral("Line 1: Col %1").arg(999 / columns * columns + 3));
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);

  form->WordWrap1->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(view->WordWrap());
  EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
  // The caret can also stand after the last of the 1000 characters, so 1001 places have to be
  // reachable. With 80 columns in view the bar ends at 921.
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 1001 - columns);
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(form->Panels[0]->text(), "Line 1: Col 1");
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(form->Panels[0]->text(), "Line 2: Col 1");
  QTest::keyClick(view, Qt::Key_Up);
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ(form->Panels[0]->text(), "Line 1: Col 1001");
  EXPECT_EQ(view->horizontalScrollBar()->value(), 1001 - columns);
  TformSequence::BigTextThreshold = saved;
}

// A resize keeps a caret on screen that was on screen, whether the rows
// change with the width or fewer fit; a caret scrolled out of sight is left
// there, with the text at the top.
TEST(BigTextView, ResizeKeepsTheCaretOnScreen) {
  // Lines picks 300 short lines instead of one line of 6000 characters, Wrap sets word wrap, and
  // To is the size that the 400 by 300 view is given.
  struct TCase {
    const char *Name;
    bool Lines;
    bool Wrap;
    QSize To;
  };
  const TCase cases[] = {
      {"one long line, lower", false, true, {400, 150}},
      {"one long line, narrower", false, true, {200, 300}},
      {"one long line, wider", false, true, {600, 300}},
      {"many lines, lower", true, true, {400, 150}},
      {"unwrapped line, narrower", false, false, {200, 300}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    std::string text;
    for (int i = 0; i < 300; ++i)
      text += c.Lines ? "ACGTACGTACGTACGTACGT\n" : "ACGTACGTACGTACGTACGT";
    for (bool shown : {true, false}) {
      TBigTextView view;
      view.resize(400, 300);
      view.show();
      view.SetText(text);
      view.SetWordWrap(c.Wrap);
      QApplication::processEvents();
      // The caret on the last whole row, or on the last column on screen.
      view.SetCaret(c.Wrap ? text.size() / 2 : 250);
      // This is the bar that had to move to bring the caret into view: down the rows when
      // wrapping, sideways along the single row when not. Setting it back to 0 puts the caret out
      // of sight without moving it in the text.
      QScrollBar *across = c.Wrap ? view.verticalScrollBar() : view.horizontalScrollBar();
      if (!shown)
        across->setValue(0);
      QApplication::processEvents();
      ASSERT_EQ(view.CaretShown(), shown);
      view.resize(c.To);
      QApplication::processEvents();
      EXPECT_EQ(view.CaretShown(), shown);
      // With the caret out of sight, the resize must not scroll to it, so the bar has to stay at
      // 0.
      EXPECT_TRUE(shown || across->value() == 0);
    }
  }
}

// A sequence file saved by another window (or program) after this window
// read it: the save asks, and No writes nothing.
TEST_F(SequenceForm, SaveOverAFileChangedSinceItWasReadAsks) {
  TScriptedUserInterface ui;
  const std::string file = Dir.Write("s.txt", "ACGT\r\n");
  // Both windows read the file before either one saves, so the first save makes what the second
  // window read out of date.
  TformSequence first, second;
  ASSERT_TRUE(first.Open(file));
  ASSERT_TRUE(second.Open(file));
  first.MemoSequence->setPlainText("first");
  ASSERT_TRUE(first.Save());
  second.MemoSequence->setPlainText("second");
  // setPlainText resets the modified flag, so it is set by hand for the last check, that a refused
  // save leaves it on.
  second.MemoSequence->document()->setModified(true);
  ui.Answers.push_back(TAnswer::No);
  EXPECT_FALSE(second.Save());
  // The list holds exactly one question, so the first window's save went through without asking.
  EXPECT_EQ(ui.Texts("question"),
            std::vector<std::string>{"The file \"" + file +
                                     "\" was changed by another program since it was read. Replace it?"});
  EXPECT_EQ(TTempDir::Read(file), "first\r\n");
  EXPECT_TRUE(second.Modified());
}

} // namespace
