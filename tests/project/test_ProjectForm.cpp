// SPDX-License-Identifier: MIT
#include "ProjectFixture.h"

#include "core/QtUserInterface.h"
#include "core/StringGrid.h"
#include "project/ProjectNode.h"
#include "project/SeqRec.h"
#include "project/SequenceForm.h"
#include "support/MdiWindows.h"
#include "support/ScriptedUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <sys/stat.h>
#include <functional>

namespace {

using ProjectForm = TProjectFixture;
using Files = std::vector<std::string>;

// Ends an in-place edit of a caption by typing the new text and Return.
void renameInPlace(QTreeWidget *tree, const QString &text) {
  // F2 opens the editor as a child of the tree's viewport. All its text is selected first, so that
  // the typed keys replace the old caption instead of adding to it.
  QTest::keyClick(tree, Qt::Key_F2);
  auto *editor = tree->viewport()->findChild<QLineEdit *>();
  // A failed ASSERT leaves this helper and not the test that called it, so the caller would go on
  // with the old caption.
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  // Lets pending events run, so that callers see the tree after the rename has been dealt with in
  // full.
  QApplication::processEvents();
}

// The fixture has opened the default project in a folder without a Quorvant.qvp. The window still
// takes that name, and properties, groups and geometry come from the defaults without marking the
// project as modified.
TEST_F(ProjectForm, MissingDefaultProjectOpensWithDefaults) {
  EXPECT_EQ(Project->windowTitle(), "Quorvant.qvp");
  EXPECT_EQ(Project->ProjectFileName, Dir.File("Quorvant.qvp"));
  EXPECT_EQ(Project->getPropertyValue("Project Name"), "Untitled");
  EXPECT_EQ(Project->getDefaultPath(), Dir.Path() + "/");
  EXPECT_EQ(Project->getGroupsList(), Files{"New group"});
  EXPECT_FALSE(Project->Modified);
  EXPECT_EQ(Main->pos(), QPoint(10, 10));
  EXPECT_EQ(Main->size(), QSize(700, 500));
  auto *frame = qobject_cast<QMdiSubWindow *>(Project->parentWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->pos(), QPoint(10, 10));
  EXPECT_EQ(frame->width(), 500);
}

// Saves a project, clears the window and opens the file again, comparing the tree file's bytes and
// the state on show.
TEST_F(ProjectForm, SavedProjectReopensIdentically) {
  TScriptedUserInterface ui;
  const std::string x = Dir.Write("x.txt", "ACGT");
  const std::string y = Dir.Write("y.txt", "TTGA");
  // y goes in before x, yet the tree file and the reopened tree list x first: sequences are kept
  // sorted by caption and not in the order they were added.
  Project->AddSequenceToGroup(y, "A");
  Project->AddSequenceToGroup(x, "A");
  Project->AddGroup("B");
  Project->setPropertyValue("Project Name", "Two groups");
  Project->setPropertyValue("Description", "x and y");
  const std::string file = Dir.File("p.qvp");
  ASSERT_TRUE(Project->SaveProject(file));
  // The depth of tabs gives a line its meaning: none for a group, one for a sequence's caption,
  // two for that sequence's file. A group without sequences, such as B, is a single line.
  EXPECT_EQ(TTempDir::Read(file + "_tv"),
            "A\r\n\tx.txt\r\n\t\t" + x + "\r\n\ty.txt\r\n\t\t" + y + "\r\nB\r\nNew group\r\n");
  EXPECT_FALSE(Project->Modified);

  // Empties the window first, so that what is checked below can come from the files alone.
  Project->NewProject();
  ASSERT_TRUE(Project->OpenProject(file));
  EXPECT_EQ(treeText(), "A{x.txt,y.txt}|B{}|New group{}");
  EXPECT_EQ(Project->getGroupSequenceList("A"), (Files{x, y}));
  EXPECT_EQ(Project->getPropertyValue("Project Name"), "Two groups");
  EXPECT_EQ(Project->getPropertyValue("Description"), "x and y");
  EXPECT_EQ(Project->getDefaultPath(), Dir.Path() + "/");
  EXPECT_EQ(Project->windowTitle(), "p.qvp");
  EXPECT_EQ(Project->ProjectFileName, file);
  EXPECT_FALSE(Project->Modified);
  EXPECT_TRUE(ui.Events.empty());
}

// Opening and saving without a change must give the same tree file, including its CR LF line ends,
// the order of its entries and the full names.
TEST_F(ProjectForm, TreeFileWithFullNamesIsWrittenBackByteForByte) {
  const std::string x = Dir.Write("x.txt", "ACGT");
  const std::string y = Dir.Write("y.txt", "TTGA");
  // An empty project file is valid and reads as defaults, so this test is about the tree file
  // alone.
  const std::string file = Dir.Write("e.qvp", "");
  Dir.Write("e.qvp_tv", "A\r\n\tx.txt\r\n\t\t" + x + "\r\n\ty.txt\r\n\t\t" + y + "\r\nB\r\n");
  ASSERT_TRUE(Project->OpenProject(file));
  const std::string before = TTempDir::Read(file + "_tv");
  ASSERT_TRUE(Project->SaveProject(file));
  EXPECT_EQ(TTempDir::Read(file + "_tv"), before);
}

// Opens the sample project in place, and needs each file named in its tree to be present, 8 in 4
// groups.
TEST_F(ProjectForm, ShippedSampleOpensWithEveryFile) {
  TScriptedUserInterface ui;
  // The repository's root is three folders above this program's data folder.
  const std::string sample =
      (std::filesystem::path(QUORVANT_TEST_DATA).parent_path().parent_path().parent_path() /
       "samples/chaos-and-noise/Quorvant.qvp")
          .string();
  ASSERT_TRUE(Project->OpenProject(sample));
  EXPECT_EQ(Project->getGroupsList(), (Files{"Chaotic maps", "Noise", "Text", "Waves"}));
  int files = 0;
  for (const std::string &group : Project->getGroupsList())
    for (const std::string &file : Project->getGroupSequenceList(group)) {
      // MakeSeqRec looks the file up on disk, so a name in the tree that leads nowhere fails here
      // with that name.
      EXPECT_TRUE(MakeSeqRec(file).Found) << file;
      ++files;
    }
  EXPECT_EQ(files, 8);
  EXPECT_TRUE(ui.Events.empty()) << "no beep: the default folder is the sample's own";
}

// Opening a project applies the main window's place, size and state, but of the project window's
// geometry it leaves the height alone.
TEST_F(ProjectForm, LayoutComesFromTheProjectFile) {
  struct {
    std::string state;
    // The maximized case comes first, so the next one also shows that opening a project brings the
    // main window back to normal. A state that is not known, here "maximised", counts as normal.
    bool maximized;
  } cases[] = {{"Maximized", true}, {"Normal", false}, {"maximised", false}};
  for (const auto &c : cases) {
    const std::string file = Dir.Write("l.qvp", "[Project Window]\r\nMain.Left=30\r\nMain.Top=40\r\n"
                                                "Main.Width=800\r\nMain.Height=600\r\n"
                                                "Main.WindowState=" +
                                                    c.state +
                                                    "\r\n"
                                                    "Project.Left=5\r\nProject.Width=420\r\n"
                                                    "Project.Height=77\r\nPanelSequence.Width=150\r\n");
    QWidget *frame = Project->parentWidget();
    // Taken before the open, since the file's Project.Height=77 must not be applied. The width of
    // 420 from the same file is.
    const int height = frame->height();
    ASSERT_TRUE(Project->OpenProject(file));
    EXPECT_EQ(Main->isMaximized(), c.maximized) << c.state;
    EXPECT_EQ(frame->x(), 5);
    EXPECT_EQ(frame->width(), 420);
    EXPECT_EQ(frame->height(), height) << "the project window keeps its height";
    // A maximized window fills the space it is given, so the position and size from the file can
    // be compared just in the other cases.
    if (!c.maximized) {
      EXPECT_EQ(Main->pos(), QPoint(30, 40));
      EXPECT_EQ(Main->size(), QSize(800, 600));
    }
  }
}

// The folder "gone/" is never created. Opening still succeeds, but beeps once, names the lost
// folder in the status bar and falls back to the project file's folder.
TEST_F(ProjectForm, DeletedDefaultFolderBeepsAndTakesTheProjectFolder) {
  TScriptedUserInterface ui;
  const std::string gone = Dir.File("gone/");
  const std::string file =
      Dir.Write("d.qvp", "[Quorvant Project Properties]\r\nDefault Path=" + gone + "\r\n");
  ASSERT_TRUE(Project->OpenProject(file));
  EXPECT_EQ(ui.Beeps(), 1);
  EXPECT_EQ(Project->getDefaultPath(), Dir.Path() + "/");
  EXPECT_TRUE(Main->StatusText(2).contains(QString::fromStdString(gone)));
  // Opening also makes the default folder the working directory of the process, which here must be
  // the fallback and not the lost folder.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(Dir.Path()));
  // The fallback is a lasting change: the next save writes it to the file in place of the lost
  // folder.
  ASSERT_TRUE(Project->SaveProject(file));
  EXPECT_NE(TTempDir::Read(file).find("Default Path=" + Dir.Path() + "/\r\n"), std::string::npos)
      << TTempDir::Read(file);
}

// Without a tree file the open still succeeds, with the properties from the project file and the
// single group a new project has.
TEST_F(ProjectForm, MissingTreeFileGivesOneEmptyGroup) {
  const std::string file = Dir.Write("t.qvp", "[Quorvant Project Properties]\r\nProject Name=T\r\n");
  ASSERT_TRUE(Project->OpenProject(file));
  EXPECT_EQ(treeText(), "New group{}");
  EXPECT_EQ(Project->getPropertyValue("Project Name"), "T");
}

// When the tree cannot be read in full, OpenProject returns false but keeps what it got: the
// properties and the entries before the fault.
TEST_F(ProjectForm, FailedOpenSaysWhatCouldNotBeRead) {
  struct {
    const char *name;
    std::string tree; // empty: the tree file is a folder
    std::string groups;
  } cases[] = {
      {"sequence on the last line", "A\r\n\ta.txt\r\n\t\t/d/a.txt\r\nB\r\n\tb.txt\r\n", "A{a.txt}|B{}"},
      {"unreadable tree file", "", ""},
  };
  for (const auto &c : cases) {
    TTempDir dir;
    const std::string file = dir.Write("f.qvp", "[Quorvant Project Properties]\r\nProject Name=F\r\n");
    // A folder in place of the tree file exists but cannot be read as a file, which differs from a
    // missing tree file, where the open succeeds.
    if (c.tree.empty())
      std::filesystem::create_directory(file + "_tv");
    else
      dir.Write("f.qvp_tv", c.tree);
    TScriptedUserInterface ui;
    EXPECT_FALSE(Project->OpenProject(file)) << c.name;
    ASSERT_EQ(ui.Messages().size(), 1u) << c.name;
    EXPECT_NE(ui.Messages()[0].find(file), std::string::npos) << ui.Messages()[0];
    EXPECT_NE(ui.Messages()[0].find(file + "_tv"), std::string::npos) << ui.Messages()[0];
    // The title shows the file that was tried, but ProjectFileName stays empty, so after a failed
    // open the two differ.
    EXPECT_EQ(Project->ProjectFileName, "") << c.name;
    EXPECT_EQ(Project->windowTitle(), "f.qvp") << c.name;
    EXPECT_EQ(Project->getPropertyValue("Project Name"), "F") << c.name;
    EXPECT_EQ(treeText(), c.groups) << c.name;
  }
}

// A FIFO or socket as the default project or its tree file: the start goes on
// with a message instead of waiting for a writer that never comes.
TEST_F(ProjectForm, StartWithAFifoAsDefaultProjectOrTreeFileDoesNotWait) {
  // The names are relative, so they rely on the working directory being the test's folder, where
  // the default project is looked for.
  for (const char *special : {"Quorvant.qvp", "Quorvant.qvp_tv"}) {
    SCOPED_TRACE(special);
    // Both names are removed in each round, because mkfifo fails on a name that exists and the
    // first round's FIFO would spoil the second. In the second round the project file is missing,
    // which reads as defaults, so the message can come from the tree file alone.
    std::filesystem::remove("Quorvant.qvp");
    std::filesystem::remove("Quorvant.qvp_tv");
    ASSERT_EQ(::mkfifo(special, 0600), 0);
    TScriptedUserInterface ui;
    // Opening a FIFO for reading normally blocks until a writer comes. If the program did so, the
    // test would hang here instead of failing.
    EXPECT_FALSE(Project->OpenProjectDefault());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find(std::string(special) + "\" could not be read"), std::string::npos)
        << ui.Messages()[0];
  }
}

// getSelectedFiles asks the list first. With nothing selected there, a sequence selected in the
// tree gives its own file and a group gives all of its files.
TEST_F(ProjectForm, SelectedFilesComeFromListSequenceOrGroup) {
  const std::string a = Dir.Write("a.txt", "A");
  const std::string b = Dir.Write("b.txt", "B");
  const std::string c = Dir.Write("c.txt", "C");
  for (const std::string &file : {c, a, b})
    Project->AddSequenceToGroup(file, "G");
  Project->AddGroup("Empty");

  clickTree(node("G"));
  EXPECT_EQ(Project->getSelectedFiles(), (Files{a, b, c})) << "a group: all, in tree order";
  clickTree(node("G", "b.txt"));
  EXPECT_EQ(Project->getSelectedFiles(), Files{b}) << "a sequence";
  EXPECT_EQ(Project->getSelectedGroup(), "G");
  EXPECT_EQ(Project->Memo1->toPlainText().split('\n').value(0), "Sequence = b.txt");

  // The items are clicked as 2 and then 0, the second click adding to the selection. The result is
  // still a before c, so the order is the list's and not that of the clicks.
  clickTree(node("G"));
  clickList(2);
  clickList(0, true);
  EXPECT_EQ(Project->getSelectedFiles(), (Files{a, c})) << "list items, in list order";
  // b.txt belongs to the group already on show, so the list is not refilled and its selection
  // still wins over the clicked node. The memo panel is shown all the same.
  clickTree(node("G", "b.txt"));
  EXPECT_TRUE(Project->PanelMemo1->isVisible());
  EXPECT_EQ(Project->getSelectedFiles(), (Files{a, c})) << "the list selection outlasts a tree click";

  // Another group refills the list, which drops the old selection. Without that, files of G would
  // be returned while Empty is selected.
  clickTree(node("Empty"));
  EXPECT_EQ(Project->getSelectedFiles(), Files{}) << "another group refills the list";
  EXPECT_EQ(Project->getSelectedGroup(), "Empty");
}

// On Linux a file name is a string of bytes. The lone byte E9 is not valid UTF-8, so a path
// rebuilt from the text on show would no longer name the file.
TEST_F(ProjectForm, FileNamesThatAreNotUtf8StayAsTheyAre) {
  const std::string odd = Dir.Write("latin1-\xE9.txt", "ACGT");
  Project->AddSequenceToGroup(odd, "G");
  clickTree(node("G"));
  clickList(0);
  EXPECT_EQ(Project->getSelectedFiles(), Files{odd});
  const std::string file = Dir.File("odd.qvp");
  // The same bytes must also pass through the tree file, both when it is written and when it is
  // read.
  ASSERT_TRUE(Project->SaveProject(file));
  ASSERT_TRUE(Project->OpenProject(file));
  EXPECT_EQ(Project->getGroupSequenceList("G"), Files{odd});
}

// AddSequence takes no group. It derives one from the tree's selection, and falls back to the
// first group when nothing is selected.
TEST_F(ProjectForm, AddSequenceChoosesTheGroup) {
  const std::string file = Dir.Write("s.txt", "S");
  struct {
    const char *name;
    QString select; // group to click, "b/x" for a sequence of b; empty: nothing selected
    std::string group;
  } cases[] = {
      {"nothing selected: first in tree order", "", "a"},
      {"a sequence selected: its group", "b/x", "b"},
      {"a group selected", "b", "b"},
  };
  for (const auto &c : cases) {
    Project->NewProject();
    // b is added before a, so the first case can tell the first group in tree order from the first
    // one added.
    Project->AddGroup("b");
    Project->AddGroup("a");
    // Deleting a tree item also takes it out of the tree, which leaves a and b as the groups to
    // choose from.
    delete node("New group");
    Project->AddSequenceToGroup(file, "b");
    // AddSequenceToGroup selects the group it adds to, so the selection is cleared before the case
    // makes its own.
    Project->TreeViewObjects->clearSelection();
    if (c.select == "b/x")
      clickTree(node("b", "s.txt"));
    else if (!c.select.isEmpty())
      clickTree(node(c.select));
    // The lists hold pointers to items, so the comparison below shows that the very same nodes are
    // still selected and that AddSequence did not move to the new one.
    const QList<QTreeWidgetItem *> before = Project->TreeViewObjects->selectedItems();
    QTreeWidgetItem *added = Project->AddSequence("new.txt", file);
    ASSERT_NE(added->parent(), nullptr) << c.name;
    EXPECT_EQ(added->parent()->text(0).toStdString(), c.group) << c.name;
    EXPECT_EQ(Project->TreeViewObjects->selectedItems(), before) << c.name;
  }
}

// The first call creates the group and selects it, and the second finds it by name. A second group
// called Alphabet would show in the list of groups.
TEST_F(ProjectForm, AddSequenceToGroupCreatesThenReuses) {
  const std::string one = Dir.Write("one.txt", "1");
  // The file lies in a subfolder, yet its caption is the bare name two.txt; the full path is kept
  // in the node.
  const std::string two = Dir.Write("sub/two.txt", "2");
  Project->AddSequenceToGroup(one, "Alphabet");
  EXPECT_EQ(Project->getSelectedGroup(), "Alphabet");
  Project->AddSequenceToGroup(two, "Alphabet");
  EXPECT_EQ(Project->getGroupsList(), (Files{"Alphabet", "New group"}));
  EXPECT_EQ(treeText(), "Alphabet{one.txt,two.txt}|New group{}");
  EXPECT_EQ(Project->getGroupSequenceList("Alphabet"), (Files{one, two}));
  EXPECT_TRUE(Project->Modified);
  // The group on show lists the new file at once.
  EXPECT_EQ(Project->ListView1->topLevelItemCount(), 2);
}

// Each action starts from a new project with Modified false. Adding, deleting a sequence or a full
// group, editing a property and moving the splitter set it; deleting an empty group and renaming
// do not.
TEST_F(ProjectForm, ModifiedExactlyByTheChangesThatCount) {
  const std::string file = Dir.Write("m.txt", "M");
  QTreeWidget *tree = Project->TreeViewObjects;
  struct {
    const char *name;
    std::function<void()> action;
    bool modified;
  } cases[] = {
      {"Insert key adds a group", [&] { QTest::keyClick(tree, Qt::Key_Insert); }, true},
      {"adding a sequence", [&] { Project->AddSequence("m.txt", file); }, true},
      {"deleting a sequence",
       [&] {
         Project->AddSequence("m.txt", file);
         // Adding has set the flag already. It is cleared here so that the result shows the
         // deletion alone, as in the two cases below.
         Project->Modified = false;
         clickTree(node("New group", "m.txt"));
         QTest::keyClick(tree, Qt::Key_Delete);
       },
       true},
      {"deleting a group with sequences",
       [&] {
         Project->AddSequenceToGroup(file, "Full");
         Project->Modified = false;
         clickTree(node("Full"));
         QTest::keyClick(tree, Qt::Key_Delete);
       },
       true},
      {"deleting an empty group",
       [&] {
         Project->AddGroup("Empty");
         Project->Modified = false;
         clickTree(node("Empty"));
         QTest::keyClick(tree, Qt::Key_Delete);
       },
       false},
      {"renaming with F2",
       [&] {
         clickTree(node("New group"));
         renameInPlace(tree, "Renamed");
       },
       false},
      {"typing in the properties grid",
       [&] {
         Project->PageControlProject->setCurrentIndex(1);
         // A click on the value opens the editor, as in any cell of the grid
         // (at once, or after the double-click interval for a selected cell).
         TStringGrid *grid = Project->sgProjectProperties;
         // The page has just been brought to the front. Pending layout must run before visualRect
         // gives the place to click.
         QApplication::processEvents();
         // Row 2 is the description and column 1 holds the values.
         QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                           grid->visualRect(grid->model()->index(2, 1)).center());
         // The condition stores the editor it finds as well as testing for it, so the pointer is
         // valid once the wait, of at most 2 seconds, succeeds. A failed ASSERT leaves just this
         // lambda.
         QLineEdit *editor = nullptr;
         ASSERT_TRUE(
             QTest::qWaitFor([&] { return (editor = grid->findChild<QLineEdit *>()) != nullptr; }, 2000));
         QTest::keyClicks(editor, "d");
         QTest::keyClick(editor, Qt::Key_Return);
         QApplication::processEvents();
       },
       true},
      {"moving the splitter",
       [&] {
         // In Qt, handle 1 lies between the first and the second widget; handle 0 is always
         // hidden. The drag goes 38 pixels to the right, from 2 to 40.
         QSplitterHandle *handle = Project->Splitter1->handle(1);
         QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 10));
         QTest::mouseMove(handle, QPoint(40, 10));
         QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(40, 10));
       },
       true},
  };
  for (const auto &c : cases) {
    Project->NewProject();
    Project->PageControlProject->setCurrentIndex(0);
    // Events still pending from the reset must run before the action, or a late one could set the
    // flag and be taken for the action's effect.
    QApplication::processEvents();
    ASSERT_FALSE(Project->Modified) << c.name;
    c.action();
    EXPECT_EQ(Project->Modified, c.modified) << c.name;
  }
  // The last case moves the splitter and leaves the tree alone, so this shows that NewProject
  // cleared the groups of all the cases before it.
  EXPECT_EQ(treeText(), "New group{}");
}

// The tree shows the project model in its order; after renames that move
// entries, among equal captions too, each node still selects its own file.
TEST_F(ProjectForm, EveryNodeSelectsItsOwnFileAfterRenames) {
  // The captions are the bare names, so G starts as a, b, c and G2 as d, e.
  QTreeWidget *tree = Project->TreeViewObjects;
  for (const char *name : {"a", "b", "c"})
    Project->AddSequenceToGroup(Dir.Write(std::string("one/") + name, name), "G");
  for (const char *name : {"d", "e"})
    Project->AddSequenceToGroup(Dir.Write(std::string("two/") + name, name), "G2");
  // Renaming a to z gives the order b, c, z. Renaming b to c then gives two nodes called c, of
  // which the first still stands for one/b.
  clickTree(node("G", "a"));
  renameInPlace(tree, "z");
  clickTree(node("G", "b"));
  renameInPlace(tree, "c");
  // From here two groups are called G, so a group can no longer be told by its caption alone.
  clickTree(node("G2"));
  renameInPlace(tree, "G");
  for (int g = 0; g < tree->topLevelItemCount(); ++g) {
    QTreeWidgetItem *group = tree->topLevelItem(g);
    Files children;
    for (int s = 0; s < group->childCount(); ++s) {
      // The cast relies on each child of a group being a TProjectNode, whose Rec holds the file
      // that the node stands for.
      auto *sequence = static_cast<TProjectNode *>(group->child(s));
      children.push_back(sequence->Rec().Path);
      // Nothing is selected in the list in this test, so getSelectedFiles answers from the clicked
      // node.
      clickTree(sequence);
      EXPECT_EQ(Project->getSelectedFiles(), Files{sequence->Rec().Path}) << ss(sequence->text(0));
    }
    clickTree(group);
    EXPECT_EQ(Project->getSelectedFiles(), children) << g;
  }
  // Equal captions keep the order they had: the first "G" is the first group.
  EXPECT_EQ(Project->getGroupSequenceList("G"),
            (Files{Dir.File("one/b"), Dir.File("one/c"), Dir.File("one/a")}));
}

// A rename moves the node to its sorted place, so an index taken before it may mean another group
// afterwards.
TEST_F(ProjectForm, RenamedGroupSortsAgainAndKeysWork) {
  QTreeWidget *tree = Project->TreeViewObjects;
  for (int i = 0; i < 3; ++i)
    QTest::keyClick(tree, Qt::Key_Insert);
  // Three groups come from the Insert key and one from the new project. Equal names are allowed.
  EXPECT_EQ(Project->getGroupsList(), Files(4, "New group"));
  // After this rename Zeta stands last and index 0 is another "New group", which is the one
  // renamed to alpha next.
  clickTree(tree->topLevelItem(0));
  renameInPlace(tree, "Zeta");
  clickTree(tree->topLevelItem(0));
  renameInPlace(tree, "alpha");
  // alpha stands before "New group" although small letters come after capitals in ASCII, so case
  // does not count in the order.
  EXPECT_EQ(Project->getGroupsList(), (Files{"alpha", "New group", "New group", "Zeta"}));
  // A pasted caption stays one line of the tree file.
  clickTree(node("Zeta"));
  QTest::keyClick(tree, Qt::Key_F2);
  auto *pasted = tree->viewport()->findChild<QLineEdit *>();
  ASSERT_NE(pasted, nullptr);
  // The tab and the blank at the ends are cut off, and CR and LF inside each become a blank, which
  // gives "Pasted  name". Left in, a tab or a line break would be read as structure when the tree
  // file is opened.
  pasted->setText("\tPasted\r\nname ");
  QTest::keyClick(pasted, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Project->getGroupsList(), (Files{"alpha", "New group", "New group", "Pasted  name"}));
  clickTree(node("Pasted  name"));
  // The buttons act on the selected node just as the keys do: one deletes it, and the other adds a
  // group, which makes 3 into 4.
  Project->SpeedButtonDeleteNode->click();
  EXPECT_EQ(Project->getGroupsList(), (Files{"alpha", "New group", "New group"}));
  Project->SpeedButtonInsertNode->click();
  EXPECT_EQ(Project->getGroupsList().size(), 4u);
}

// lost.txt is added to the group but never written to disk. Such an entry stays in the project and
// can be selected; its size and date show as "?".
TEST_F(ProjectForm, ListAndMemoShowTheFiles) {
  const std::string found = Dir.Write("found.txt", "ACGTACGT");
  Project->AddSequenceToGroup(found, "G");
  Project->AddSequenceToGroup(Dir.File("lost.txt"), "G");
  clickTree(node("G"));
  // Entry 1 of the box shows the details, with columns for the full name, size and date. Entry 0
  // is the plain list, which hides the header and those columns.
  Project->ComboBox1->setCurrentIndex(1);
  QTreeWidget *list = Project->ListView1;
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_FALSE(list->isHeaderHidden());
  EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), found);
  // The size is in bytes: ACGTACGT has 8.
  EXPECT_EQ(list->topLevelItem(0)->text(2), "8");
  EXPECT_NE(list->topLevelItem(0)->text(3), "?");
  EXPECT_EQ(list->topLevelItem(1)->text(2), "?");
  EXPECT_EQ(list->topLevelItem(1)->text(3), "?");
  Project->ComboBox1->setCurrentIndex(0);
  EXPECT_TRUE(list->isHeaderHidden());
  EXPECT_TRUE(list->isColumnHidden(1));

  clickTree(node("G", "lost.txt"));
  EXPECT_EQ(Project->Memo1->toPlainText(), QString::fromStdString("Sequence = lost.txt\nFile = " +
                                                                  Dir.File("lost.txt") + "\nFile NOT Found"));
  EXPECT_EQ(Project->getSelectedFiles(), Files{Dir.File("lost.txt")});
  clickTree(node("G", "found.txt"));
  EXPECT_TRUE(Project->Memo1->toPlainText().contains("Size = 8 bytes\nDate = "));
  EXPECT_EQ(Project->PanelTopMemo1->text(), "found.txt");
}

// Both a double click and Return open what is selected in the list.
TEST_F(ProjectForm, ListOpensTheSelectedSequenceInAWindow) {
  const std::string file = Dir.Write("open.txt", "ACGT");
  Project->AddSequenceToGroup(file, "G");
  clickTree(node("G"));
  // Collects the file names anew at each call, so each check sees the windows open at that moment.
  auto sequenceWindows = [&] {
    std::vector<std::string> files;
    for (TformSequence *form : WindowsOf<TformSequence>(Main->WorkArea()))
      files.push_back(form->FileName);
    return files;
  };
  QTest::keyClick(Project->ListView1, Qt::Key_Return);
  EXPECT_EQ(sequenceWindows(), Files{}) << "nothing selected";
  QTreeWidget *list = Project->ListView1;
  clickList(0);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                     list->visualItemRect(list->topLevelItem(0)).center());
  EXPECT_EQ(sequenceWindows(), Files{file});
  // A file that is already open gets a second window instead of the first being brought forward,
  // so the same name is expected twice.
  QTest::keyClick(Project->ListView1, Qt::Key_Return);
  EXPECT_EQ(sequenceWindows(), (Files{file, file}));
}

// The default path is chosen in a folder dialog and not typed. The dialog's answers are used up in
// order, and nullopt stands for a cancelled one.
TEST_F(ProjectForm, DefaultPathRowOpensAFolderChooser) {
  TScriptedUserInterface ui;
  Project->PageControlProject->setCurrentIndex(1);
  Project->sgProjectPropertiesDblClick(2); // Description: nothing happens
  EXPECT_TRUE(ui.Events.empty());
  ui.TextAnswers = {std::nullopt, Dir.Path() + "/chosen"};
  // The first answer is the cancel, so the path must stay as it was.
  Project->sgProjectPropertiesDblClick(3);
  EXPECT_EQ(Project->getDefaultPath(), Dir.Path() + "/");
  Project->sgProjectPropertiesDblClick(3);
  // The answer had no slash at its end; the program adds it. By the check below, this change does
  // not count as a modification.
  EXPECT_EQ(Project->getDefaultPath(), Dir.Path() + "/chosen/");
  EXPECT_EQ(ui.Texts("folder"), Files(2, "Default Path"));
  EXPECT_FALSE(Project->Modified);

  // A double click on either cell of the row opens the chooser, never an
  // editor; the folder comes back cleaned, with its trailing separator.
  TStringGrid *grid = Project->sgProjectProperties;
  QApplication::processEvents();
  for (int col : {0, 1}) {
    // For column 0 the answer ends in "/empty/../t0" and the path must end in "/t0/": the step up
    // is resolved in the name, without a folder called empty being there.
    ui.TextAnswers = {Dir.Path() + "/empty/../t" + std::to_string(col)};
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                       grid->visualRect(grid->model()->index(3, col)).center());
    EXPECT_EQ(Project->getDefaultPath(), Dir.Path() + "/t" + std::to_string(col) + "/") << col;
    // An editor may exist without being on show, so the test is on its visibility and not on its
    // absence.
    for (QLineEdit *editor : grid->viewport()->findChildren<QLineEdit *>())
      EXPECT_FALSE(editor->isVisible()) << col;
  }
  // Four dialogs in all: two from the direct calls and one for each of the two columns.
  EXPECT_EQ(ui.Texts("folder"), Files(4, "Default Path"));
}

// CloseQuery tells whether the window may close. Yes allows it only if the save succeeds, No
// allows it without saving, and Cancel refuses.
TEST_F(ProjectForm, CloseQuestion) {
  struct {
    TAnswer answer;
    bool saveFails;
    bool closes;
  } cases[] = {
      {TAnswer::Yes, false, true},
      {TAnswer::Yes, true, false},
      {TAnswer::No, false, true},
      {TAnswer::Cancel, false, false},
  };
  for (const auto &c : cases) {
    TScriptedUserInterface ui;
    // Removes the file that an earlier case saved, so that its existence below tells about this
    // case alone.
    std::filesystem::remove(Dir.File("c.qvp"));
    // Opening a file that is not there starts a project under that name. With the folder "gone"
    // missing too, the later save must fail.
    Project->OpenProject(c.saveFails ? Dir.File("gone/c.qvp") : Dir.File("c.qvp"));
    // Drops whatever opening has reported, so that the checks below see the closing alone.
    ui.Clear();
    EXPECT_TRUE(Project->CloseQuery()) << "nothing to ask";
    Project->AddGroup("changed");
    ui.Answers = {c.answer};
    EXPECT_EQ(Project->CloseQuery(), c.closes);
    EXPECT_EQ(ui.Texts("question"), Files{"Save changes to Project " + Project->ProjectFileName + "?"});
    EXPECT_EQ(std::filesystem::exists(Dir.File("c.qvp")), c.answer == TAnswer::Yes && !c.saveFails);
    EXPECT_EQ(ui.Messages(),
              c.saveFails ? Files{"Error saving project " + Project->ProjectFileName} : Files{});
    // Only a save that worked clears the flag. After No the window may close, but the project
    // still counts as modified.
    EXPECT_EQ(Project->Modified, !(c.answer == TAnswer::Yes && !c.saveFails));
  }
}

TEST_F(ProjectForm, CloseQuestionAfterNewProjectNeverWritesOverThePreviousProject) {
  TScriptedUserInterface ui;
  const std::string old = Dir.File("old.qvp");
  Project->AddGroup("old");
  ASSERT_TRUE(Project->SaveProject(old));
  // Makes old.qvp the current project's file, which is the name that NewProject then leaves in
  // place.
  Project->ProjectFileName = old;
  const std::string oldTree = TTempDir::Read(old + "_tv");
  Project->NewProject();
  Project->AddGroup("new");

  // One Yes for each of the two calls of CloseQuery. As the project is untitled, each Yes leads to
  // a file dialog, cancelled the first time and answered with other.qvp the second.
  ui.Answers = {TAnswer::Yes, TAnswer::Yes};
  ui.AnswerCancel();
  EXPECT_FALSE(Project->CloseQuery()) << "no file chosen, nothing saved";
  const std::string other = Dir.File("other.qvp");
  ui.AnswerFiles({other});
  EXPECT_TRUE(Project->CloseQuery());
  EXPECT_EQ(ui.Texts("question"), Files(2, "Save changes to Project Untitled?"));
  // Although ProjectFileName still named old.qvp during the question, its tree file must not have
  // been touched.
  EXPECT_EQ(TTempDir::Read(old + "_tv"), oldTree);
  EXPECT_EQ(Project->ProjectFileName, other);
  EXPECT_NE(TTempDir::Read(other + "_tv").find("new"), std::string::npos);
}

// The project window lives as long as the program. Closing its frame just minimizes it, and the
// question about changes is asked when the main window closes.
TEST_F(ProjectForm, ClosingTheWindowOnlyMinimizesItAndTheProgramAsks) {
  TScriptedUserInterface ui;
  auto *frame = qobject_cast<QMdiSubWindow *>(Project->parentWidget());
  ASSERT_NE(frame, nullptr);
  frame->close();
  QApplication::processEvents();
  EXPECT_TRUE(frame->isMinimized());
  EXPECT_EQ(formProject, Project);

  Project->AddGroup("changed");
  ui.Answers = {TAnswer::Cancel};
  // The event is sent straight to the main window, so its answer can be read from the event: after
  // Cancel it is not accepted and the program stays open.
  QCloseEvent event;
  QApplication::sendEvent(Main.get(), &event);
  EXPECT_FALSE(event.isAccepted());
  EXPECT_EQ(ui.Texts("question").size(), 1u);
}

// Both ways to fail, a tree file that cannot be replaced and a folder that does not exist, must
// leave Modified set so that the changes are not taken for saved.
TEST_F(ProjectForm, FailedSaveShowsTheMessageAndKeepsModified) {
  TScriptedUserInterface ui;
  const std::string file = Dir.File("s.qvp");
  Project->AddGroup("first");
  ASSERT_TRUE(Project->SaveProject(file));
  Project->AddGroup("second");
  // The tree file cannot be replaced: a folder stands in its place.
  std::filesystem::remove(file + "_tv");
  // A file cannot take the place of a folder by renaming or be written through it, so the save
  // fails at the tree file. The folder must still be there afterwards.
  std::filesystem::create_directory(file + "_tv");
  EXPECT_FALSE(Project->SaveProject(file));
  EXPECT_EQ(ui.Messages(), Files{"Error saving project " + file});
  EXPECT_TRUE(Project->Modified);
  EXPECT_TRUE(std::filesystem::is_directory(file + "_tv"));

  EXPECT_FALSE(Project->SaveProject(Dir.File("gone/s.qvp")));
  EXPECT_TRUE(Project->Modified);
  EXPECT_FALSE(std::filesystem::exists(Dir.File("gone")));
}

// NewProject leaves ProjectFileName as it was but makes the project untitled. A save then opens
// the dialog with the old name as its proposal, instead of writing over the old file.
TEST_F(ProjectForm, SaveAfterNewProjectActsAsSaveAs) {
  TScriptedUserInterface ui;
  const std::string file = Dir.File("old.qvp");
  Project->AddGroup("old");
  ASSERT_TRUE(Project->SaveProject(file));
  Project->ProjectFileName = file;
  const std::string oldTree = TTempDir::Read(file + "_tv");

  Main->NewProject1->trigger();
  EXPECT_EQ(Project->windowTitle(), "Untitled");
  EXPECT_EQ(Project->ProjectFileName, file);
  Project->AddGroup("new");
  // The user picks the proposed old file and then answers No to the question about replacing it.
  // Nothing is written and the changes stay unsaved.
  ui.AnswerFiles({file});
  ui.Answers = {TAnswer::No};
  Main->SaveProject1->trigger();
  ASSERT_EQ(ui.FileDialogs.size(), 1u);
  EXPECT_EQ(ui.FileDialogs[0].FileName, file);
  EXPECT_EQ(ui.FileDialogs[0].InitialDir, Dir.Path() + "/");
  EXPECT_EQ(ui.FileDialogs[0].DefaultSuffix, "qvp");
  EXPECT_EQ(ui.Texts("question"), Files{"Do you want to replace \"" + file + "\"?"});
  EXPECT_EQ(TTempDir::Read(file + "_tv"), oldTree);
  EXPECT_TRUE(Project->Modified);

  const std::string other = Dir.File("other.qvp");
  // other.qvp does not exist, so it is saved without a question. Only now does the project take a
  // new file name and title.
  ui.AnswerFiles({other});
  Main->SaveProject1->trigger();
  EXPECT_EQ(Project->ProjectFileName, other);
  EXPECT_EQ(Project->windowTitle(), "other.qvp");
  EXPECT_FALSE(Project->Modified);

  // Now a plain save, without a dialog.
  Project->AddGroup("more");
  Main->SaveProject1->trigger();
  // Still the two dialogs from before: with a name of its own the project is saved directly.
  EXPECT_EQ(ui.FileDialogs.size(), 2u);
  EXPECT_NE(TTempDir::Read(other + "_tv").find("more\r\n"), std::string::npos);
  ui.AnswerCancel();
  Main->SaveProjectAs1->trigger();
  // A cancelled Save As keeps the current name.
  EXPECT_EQ(Project->ProjectFileName, other);
}

// A cancelled dialog leaves the open project as it was, and a chosen file replaces it, with its
// first group selected.
TEST_F(ProjectForm, OpenProjectCommand) {
  TScriptedUserInterface ui;
  const std::string file = Dir.Write("o.qvp", "[Quorvant Project Properties]\r\nProject Name=O\r\n");
  Dir.Write("o.qvp_tv", "Opened\r\n");
  Project->AddGroup("unsaved");
  ui.AnswerCancel();
  Main->OpenProject1->trigger();
  EXPECT_EQ(Project->getPropertyValue("Project Name"), "Untitled");
  ui.AnswerFiles({file});
  Main->OpenProject1->trigger();
  // Index 1 is the second dialog, as the cancelled one was recorded too.
  EXPECT_EQ(ui.FileDialogs[1].Filter, "Quorvant Project (*.qvp);;All files (*)");
  EXPECT_EQ(Project->getPropertyValue("Project Name"), "O");
  EXPECT_EQ(treeText(), "Opened{}");
  EXPECT_EQ(Project->getSelectedGroup(), "Opened");
  EXPECT_FALSE(Project->Modified);
}

// A project named at start-up opens in place of the default one, which is
// never read (here it could not be); one that is missing or cannot be read
// gets the message File > Open gives for the same file, and the project
// stays untitled.
TEST_F(ProjectForm, StartupProjectReplacesTheDefaultOne) {
  // A folder under the default project's name gives a message as soon as it is read. An empty list
  // of messages in the good case therefore shows that it was left alone.
  std::filesystem::create_directory(Dir.File("Quorvant.qvp"));
  const std::string good = Dir.Write("s.qvp", "[Quorvant Project Properties]\r\nProject Name=S\r\n");
  Dir.Write("s.qvp_tv", "Started\r\n");
  const std::string unreadable = Dir.File("u.qvp");
  std::filesystem::create_directory(unreadable);
  // File > Open of a missing file opens a new project of that name; a named
  // start-up project must exist, and otherwise says so as File > Open says
  // of a file it cannot read.
  const struct {
    std::string File;
    bool Opens;
    bool FileOpenRefuses;
  } cases[] = {{good, true, false}, {Dir.File("missing.qvp"), false, false}, {unreadable, false, true}};
  for (const auto &c : cases) {
    TScriptedUserInterface ui;
    // The file name given to the constructor is opened there, so the title, the name and the
    // messages are ready once it returns.
    auto *started = new TformProject(Main.get(), c.File);
    EXPECT_EQ(started->ProjectFileName, c.Opens ? c.File : "") << c.File;
    EXPECT_EQ(started->windowTitle().toStdString(), std::filesystem::path(c.File).filename().string());
    auto *frame = qobject_cast<QMdiSubWindow *>(started->parentWidget());
    ASSERT_NE(frame, nullptr);
    // The window gets its default place even when the named project could not be opened.
    EXPECT_EQ(frame->pos(), QPoint(10, 10)) << c.File;
    const std::vector<std::string> messages = ui.Messages();
    if (c.Opens) {
      EXPECT_EQ(messages, Files{}) << c.File;
      EXPECT_EQ(started->getPropertyValue("Project Name"), "S");
      EXPECT_EQ(started->getSelectedGroup(), "Started");
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << c.File;
    EXPECT_EQ(messages[0].find("Error opening project " + c.File + ": "), 0u) << messages[0];
    ui.Clear();
    ui.AnswerFiles({c.File});
    // The command has to reach the window just made, as the check on started below depends on it.
    // The missing file now opens without a message, which gives the project its name; the
    // unreadable one gives the same message as at the start.
    Main->OpenProject1->trigger();
    EXPECT_EQ(ui.Messages(), c.FileOpenRefuses ? messages : Files{}) << c.File;
    EXPECT_EQ(started->isUntitled(), c.FileOpenRefuses) << c.File;
  }
}

// Two windows on one project: the second save asks before it replaces what
// the first saved, and No leaves the first save's files byte for byte. Yes
// replaces them, and a later save of its own asks nothing.
TEST_F(ProjectForm, TwoWindowsOnOneProjectFileTheSecondSaveAsks) {
  TScriptedUserInterface ui;
  const std::string file = Dir.File("p.qvp");
  // The first save creates the files, and both windows then read them, so both start from the same
  // state on disk.
  ASSERT_TRUE(Project->SaveProject(file));
  ASSERT_TRUE(Project->OpenProject(file));
  TformProject second;
  ASSERT_TRUE(second.OpenProject(file));
  // Sets the global form back to the fixture's window after a second one has been made.
  formProject = Project;

  Project->AddSequenceToGroup(Dir.Write("first.txt", "AC"), "A");
  ASSERT_TRUE(Project->SaveProject(file));
  // What the first window saved, kept for comparison after the second window's refused save.
  const std::string project = TTempDir::Read(file), tree = TTempDir::Read(file + "_tv");
  ui.Clear();

  second.AddSequenceToGroup(Dir.Write("second.txt", "GT"), "B");
  ui.Answers.push_back(TAnswer::No);
  // No makes SaveProject return false before either file is touched, and the second window's
  // changes stay marked as unsaved.
  EXPECT_FALSE(second.SaveProject(file));
  EXPECT_EQ(ui.Texts("question"),
            std::vector<std::string>{"The file \"" + file +
                                     "\" was changed by another program since it was read. Replace it?"});
  EXPECT_EQ(TTempDir::Read(file), project);
  EXPECT_EQ(TTempDir::Read(file + "_tv"), tree);
  EXPECT_TRUE(second.Modified);

  ui.Clear();
  // Two answers are queued, so a question for the project file and one for its tree file would
  // both be covered.
  ui.Answers.push_back(TAnswer::Yes);
  ui.Answers.push_back(TAnswer::Yes);
  EXPECT_TRUE(second.SaveProject(file));
  EXPECT_NE(TTempDir::Read(file + "_tv").find("second.txt"), std::string::npos);
  ui.Clear();
  // The second window's own save has brought its notion of the files up to date, so saving again
  // finds no foreign change and asks nothing.
  EXPECT_TRUE(second.SaveProject(file));
  EXPECT_TRUE(ui.Events.empty());
}

// The sample project's tree file names its sequences relative to its
// folder; with another Default Path the program stands elsewhere, and the
// names must still find their files and be shown in full.
TEST_F(ProjectForm, RelativeTreeFileNamesAreFoundAndShownInFullAfterTheDefaultPathChanged) {
  TScriptedUserInterface ui;
  const std::string x = Dir.Write("proj/seq/x.txt", "ACGTACGT");
  const std::string file = Dir.Write("proj/p.qvp", "[Quorvant Project Properties]\r\nProject Name=P\r\n");
  // The caption is x and the file is given relative to the folder of the project file, not to the
  // working directory.
  const std::string tree = "G\r\n\tx\r\n\t\tseq/x.txt\r\n";
  Dir.Write("proj/p.qvp_tv", tree);
  std::filesystem::create_directory(Dir.File("elsewhere"));
  ASSERT_TRUE(Project->OpenProject(file));
  Project->setPropertyValue("Default Path", Dir.File("elsewhere/"));
  ASSERT_TRUE(Project->SaveProject(file));
  // Saving keeps the relative name as it stood, even though the program shows and returns the full
  // one.
  EXPECT_EQ(TTempDir::Read(file + "_tv"), tree);

  ASSERT_TRUE(Project->OpenProject(file));
  // The working directory is now a folder where seq/x.txt does not exist. Looked up from here, the
  // file would not be found and its size would be "?".
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(Dir.File("elsewhere")));
  clickTree(node("G"));
  QTreeWidget *list = Project->ListView1;
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(1), QString::fromStdString(x));
  EXPECT_EQ(list->topLevelItem(0)->text(2), "8");
  EXPECT_EQ(Project->getSelectedFiles(), Files{x});
  EXPECT_EQ(Project->getGroupSequenceList("G"), Files{x});
  clickTree(node("G", "x"));
  // The memo takes the same full name as the list, and its size shows that the file was found.
  EXPECT_TRUE(
      Project->Memo1->toPlainText().contains(QString::fromStdString("File = " + x + "\nSize = 8 bytes")));
  EXPECT_EQ(Project->getSelectedFiles(), Files{x});
}

} // namespace

// Names that differ only at their end stay told apart in the List view:
// every name is drawn whole.
TEST_F(ProjectForm, ListViewShowsWholeNames) {
  // The names differ just in the digits before ".txt". Cut short with dots, they would all look
  // alike.
  const std::vector<std::string> names = {"New_1_logistic-map-surrogate_1.txt",
                                          "New_1_logistic-map-surrogate_2.txt",
                                          "New_1_logistic-map-surrogate_10.txt"};
  for (const std::string &name : names)
    Project->AddSequenceToGroup(Dir.Write(name, "ab"), "Surrogates");
  clickTree(node("Surrogates"));
  // Lets the list lay itself out, so that the column width measured below is the one on show.
  QApplication::processEvents();
  QTreeWidget *list = Project->ListView1;
  ASSERT_EQ(list->topLevelItemCount(), 3);
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = list->topLevelItem(i);
    // The least width an item needs is that of its text in the list's font plus its icon; a
    // narrower column would cut the name short.
    const int needed = list->fontMetrics().horizontalAdvance(item->text(0)) + list->iconSize().width();
    EXPECT_GE(list->columnWidth(0), needed) << item->text(0).toStdString();
  }
}
