// SPDX-License-Identifier: MIT
#include "ProjectFixture.h"

#include "analysis/CalcForm.h"
#include "generate/GenerateSequenceForm.h"
#include "project/SelectSequenceForm.h"
#include "transform/ChangeAlphabetForm.h"
#include "transform/FractionateSequenceForm.h"
#include "transform/GenerateSurrogatesForm.h"
#include "transform/SplitRecordsForm.h"

#include "support/ScriptedUserInterface.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <set>

namespace {

// Checks that the Tab key brings a user to the shown and enabled inputs of seven dialogs. The test
// at the end builds each dialog on the fixture's Main and hands it to checkDialog, which shows it
// and goes through its pages. For each page it compares two lists: the widgets tabWalk visits with
// simulated key presses, and the widgets inputs collects from the object tree. tabWalk starts at
// whatever has the focus, so checkDialog must activate the window and place the focus before
// calling it.
class TabOrder : public TProjectFixture {
protected:
  // The widgets Tab reaches from the focus, once round.
  static std::vector<QWidget *> tabWalk() {
    std::vector<QWidget *> seen;
    QWidget *first = QApplication::focusWidget();
    // The walk normally ends when the focus is back at `first`. The limit of 200 ends it when that
    // never happens, for example when a widget further on keeps Tab for itself and is pushed again
    // and again. With no focus at the start the result is empty.
    for (int i = 0; i < 200 && QApplication::focusWidget(); ++i) {
      seen.push_back(QApplication::focusWidget());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (QApplication::focusWidget() == first)
        break;
    }
    return seen;
  }

  // Every control a user types in, picks from or presses, shown and enabled.
  static std::vector<QWidget *> inputs(QDialog *dialog) {
    std::vector<QWidget *> found;
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
      const bool input = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                         qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                         qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w);
      // Parts of a box, a grid or a tab bar are reached through it.
      bool inner = qobject_cast<QHeaderView *>(w) != nullptr;
      // The climb stops at the dialog, so only containers inside it count. The line edit within a
      // spin box is a QLineEdit too, but its parent marks it as inner and only the spin box is
      // listed.
      for (QWidget *p = w->parentWidget(); p && p != dialog; p = p->parentWidget())
        inner = inner || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p) ||
                qobject_cast<QAbstractItemView *>(p) || qobject_cast<QTabBar *>(p);
      // isVisible is false for widgets on a tab page that is not current, so the result holds for
      // the present page only and must be fetched again after each switch.
      if (input && !inner && w->isVisible() && w->isEnabled())
        found.push_back(w);
    }
    return found;
  }

  // Walks every page of the dialog's tab widgets; an unchecked radio button
  // counts as reached when a button of its group is (the arrows move there).
  void checkDialog(QDialog *dialog, const char *name) {
    dialog->show();
    QApplication::setActiveWindow(dialog);
    // Without an active window focusWidget() may be null and the walk would be empty. ASSERT_TRUE
    // leaves only this method, so the test goes on with the next dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << name;
    std::vector<QTabWidget *> tabs;
    for (QTabWidget *t : dialog->findChildren<QTabWidget *>())
      tabs.push_back(t);
    // A dialog without tabs counts as one page, so the loop below still runs once. Otherwise the
    // first tab widget found gives the pages.
    const int pages = tabs.empty() ? 1 : tabs.front()->count();
    for (int page = 0; page < pages; ++page) {
      if (!tabs.empty()) {
        if (!tabs.front()->isTabVisible(page))
          continue;
        tabs.front()->setCurrentIndex(page);
      }
      // Lets events pending from the show or the page switch run before focus and visibility are
      // read.
      QApplication::processEvents();
      // A page switch can leave the focus nowhere. The walk then starts at the first input, so the
      // page needs at least one: front() requires an element.
      if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != dialog)
        inputs(dialog).front()->setFocus(Qt::TabFocusReason);
      const std::vector<QWidget *> walk = tabWalk();
      const std::set<QWidget *> reached(walk.begin(), walk.end());
      for (QWidget *w : inputs(dialog)) {
        bool ok = reached.count(w) > 0;
        // Radio buttons with the same parent widget are taken as one group; one of them in the
        // walk is enough for the others.
        if (!ok && qobject_cast<QRadioButton *>(w))
          for (QWidget *r : walk)
            ok = ok || (qobject_cast<QRadioButton *>(r) && r->parentWidget() == w->parentWidget());
        EXPECT_TRUE(ok) << name << " page " << page << ": " << w->metaObject()->className() << " "
                        << w->objectName().toStdString() << " "
                        << (qobject_cast<QAbstractButton *>(w)
                                ? qobject_cast<QAbstractButton *>(w)->text().toStdString()
                                : std::string());
      }
    }
    dialog->hide();
  }
};

} // namespace

TEST_F(TabOrder, EveryDialogReachesEachEnabledInput) {
  // Declared before the dialogs, so it is installed while they are built and outlives them.
  TScriptedUserInterface ui;
  // Holds functions instead of dialogs, so that a dialog is created only when its turn comes and
  // is deleted before the next one is made.
  const std::vector<std::pair<const char *, std::function<QDialog *()>>> dialogs = {
      {"generate", [&] { return new TformGenerateSequence(Main.get()); }},
      {"calc", [&] { return new TformCalc(Main.get()); }},
      {"change alphabet", [&] { return new TFormChangeAlphabet(Main.get()); }},
      {"fractionate", [&] { return new TFormFractionateSequence(Main.get()); }},
      {"surrogates", [&] { return new TFormGenerateSurrogates(Main.get()); }},
      {"split records", [&] { return new TFormSplitRecords(Main.get()); }},
      {"select sequence", [&] { return new TFormSelectSequence(Main.get()); }},
  };
  for (const auto &[name, make] : dialogs) {
    std::unique_ptr<QDialog> dialog(make());
    checkDialog(dialog.get(), name);
  }
}
