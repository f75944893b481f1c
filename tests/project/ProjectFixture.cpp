// SPDX-License-Identifier: MIT
#include "ProjectFixture.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

// Runs the real main and project windows inside the test's own folder and drives them as a user
// would. The folder is changed before the windows are built, so they start from it. The helpers
// look entries up by caption, send mouse events to the widgets' viewports and turn the tree into
// one string to compare.
void TProjectFixture::SetUp() {
  FStartDir = std::filesystem::current_path();
  std::filesystem::current_path(Dir.Path());
  Main = std::make_unique<TFormMain>();
  Project = new TformProject(Main.get());
  Main->show();
  QApplication::processEvents();
}

void TProjectFixture::TearDown() {
  // The windows go first, while the temporary folder is still the current one.
  Main.reset();
  std::filesystem::current_path(FStartDir);
}

QTreeWidgetItem *TProjectFixture::node(const QString &group, const QString &sequence) const {
  QTreeWidget *tree = Project->TreeViewObjects;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem *g = tree->topLevelItem(i);
    if (g->text(0) != group)
      continue;
    // Without a sequence caption the group itself is wanted. Otherwise a group lacking the
    // sequence does not end the search: a later group of the same caption is tried too.
    if (sequence.isEmpty())
      return g;
    for (int j = 0; j < g->childCount(); ++j)
      if (g->child(j)->text(0) == sequence)
        return g->child(j);
  }
  return nullptr;
}

void TProjectFixture::clickTree(QTreeWidgetItem *item) const {
  ASSERT_NE(item, nullptr);
  QTreeWidget *tree = Project->TreeViewObjects;
  // An entry under a collapsed group has no rectangle on screen, so the click would miss it.
  if (item->parent())
    item->parent()->setExpanded(true);
  QApplication::processEvents();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

void TProjectFixture::clickList(int row, bool add) const {
  QTreeWidget *list = Project->ListView1;
  QApplication::processEvents();
  QTreeWidgetItem *item = list->topLevelItem(row);
  ASSERT_NE(item, nullptr);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier,
                    list->visualItemRect(item).center());
}

std::string TProjectFixture::treeText() const {
  std::string text;
  QTreeWidget *tree = Project->TreeViewObjects;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem *g = tree->topLevelItem(i);
    text += (i ? "|" : "") + g->text(0).toStdString() + "{";
    for (int j = 0; j < g->childCount(); ++j)
      text += (j ? "," : "") + g->child(j)->text(0).toStdString();
    text += "}";
  }
  return text;
}
