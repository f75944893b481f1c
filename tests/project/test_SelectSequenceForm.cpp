// SPDX-License-Identifier: MIT
#include "ProjectFixture.h"

#include "project/SelectSequenceForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using Files = std::vector<std::string>;

// Drives the group and sequence picker with key presses and mouse clicks and checks its list, its
// count label and SelectedSequences. SetUp fills two project groups, open shows the dialog, choose
// moves the combo to a group and clickLine toggles one row. A test shows the same dialog object
// several times, so what an earlier OK or Escape left behind is part of what the later steps
// check.
class SelectSequenceForm : public TProjectFixture {
protected:
  void SetUp() override {
    TProjectFixture::SetUp();
    Dialog = new TFormSelectSequence(Main.get());
    // The names go in unsorted, so the a, b, c, d order expected later cannot be mere insertion
    // order.
    for (const char *name : {"d.txt", "b.txt", "a.txt", "c.txt"})
      Project->AddSequenceToGroup(Dir.Write(name, name), "Four");
    // Both files have the same name in different folders, so their list lines look alike and only
    // the paths in SelectedSequences tell them apart.
    Project->AddSequenceToGroup(Dir.Write("one/same.txt", "1"), "Twins");
    Project->AddSequenceToGroup(Dir.Write("two/same.txt", "2"), "Twins");
  }

  void open() {
    Dialog->show();
    QApplication::processEvents();
  }
  // Chooses a combo entry with the keyboard, as a user would.
  void choose(const QString &entry) {
    int target = Dialog->cbSelectGroup->findText(entry);
    // findText gives -1 for an unknown entry. Without this stop the Key_Up loop would wait for an
    // index below 0 and never end.
    ASSERT_GE(target, 0) << entry.toStdString();
    while (Dialog->cbSelectGroup->currentIndex() < target)
      QTest::keyClick(Dialog->cbSelectGroup, Qt::Key_Down);
    while (Dialog->cbSelectGroup->currentIndex() > target)
      QTest::keyClick(Dialog->cbSelectGroup, Qt::Key_Up);
  }
  void clickLine(int row) {
    QListWidget *list = Dialog->lbSelectSequences;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  QStringList lines() const {
    QStringList texts;
    for (int i = 0; i < Dialog->lbSelectSequences->count(); ++i)
      texts << Dialog->lbSelectSequences->item(i)->text();
    return texts;
  }

  TFormSelectSequence *Dialog = nullptr;
};

TEST_F(SelectSequenceForm, ChosenGroupStartsFullySelected) {
  open();
  EXPECT_EQ(Dialog->windowTitle(), "Select Sequence");
  QStringList entries;
  for (int i = 0; i < Dialog->cbSelectGroup->count(); ++i)
    entries << Dialog->cbSelectGroup->itemText(i);
  EXPECT_EQ(entries, (QStringList{"Select a Group", "Four", "New group", "Twins"}));
  EXPECT_EQ(Dialog->LabelCount->text(), "0 Sequences");

  choose("Four");
  EXPECT_EQ(lines(), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(Dialog->lbSelectSequences->selectedItems().size(), 4);
  EXPECT_EQ(Dialog->LabelCount->text(), "4 Sequences");
  // All four rows start selected, so these clicks take a.txt and c.txt out and leave b.txt and
  // d.txt.
  clickLine(0);
  clickLine(2);
  EXPECT_EQ(Dialog->LabelCount->text(), "2 Sequences");
  EXPECT_EQ(Dialog->SelectedSequences, (Files{Dir.File("b.txt"), Dir.File("d.txt")}));
  Dialog->ButtonOK->click();
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Dialog->cbSelectGroup->currentText(), "Four");

  open();
  choose("Twins");
  EXPECT_EQ(lines(), (QStringList{"same.txt", "same.txt"}));
  EXPECT_EQ(Dialog->SelectedSequences, (Files{Dir.File("one/same.txt"), Dir.File("two/same.txt")}));
  EXPECT_EQ(Dialog->LabelCount->text(), "2 Sequences");
  choose("Select a Group");
  EXPECT_EQ(Dialog->lbSelectSequences->count(), 0);
  EXPECT_EQ(Dialog->LabelCount->text(), "0 Sequences");
}

TEST_F(SelectSequenceForm, CancelKeepsTheOldChoiceAndOkReturnsItAgain) {
  open();
  choose("Four");
  clickLine(3);
  Dialog->ButtonOK->click();
  const Files chosen{Dir.File("a.txt"), Dir.File("b.txt"), Dir.File("c.txt")};
  ASSERT_EQ(Dialog->SelectedSequences, chosen);

  open();
  choose("Twins");
  clickLine(0);
  // Escape has to undo the switch to Twins as well as the row click made there.
  QTest::keyClick(Dialog, Qt::Key_Escape);
  EXPECT_EQ(Dialog->result(), QDialog::Rejected);
  EXPECT_EQ(Dialog->SelectedSequences, chosen);
  EXPECT_EQ(Dialog->cbSelectGroup->currentText(), "Four");

  // The group goes away; OK without a new choice still returns the old one.
  Project->TreeViewObjects->setCurrentItem(node("Four"));
  Project->DeleteSelectedNode();
  open();
  // The list still has four rows although the group is deleted; the count is 3 because d.txt was
  // deselected before the first OK.
  EXPECT_EQ(lines(), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(Dialog->LabelCount->text(), "3 Sequences");
  Dialog->ButtonOK->click();
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Dialog->SelectedSequences, chosen);
}

} // namespace
