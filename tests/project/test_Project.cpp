// SPDX-License-Identifier: MIT
#include "project/Project.h"

#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The failure's text, or nothing on success.
std::string textOf(const TOutcome &failed) { return failed ? failed->Text() : std::string(); }

using Files = std::vector<std::string>;

// The model needs no application object: the command line uses it without one.
class Project : public ::testing::Test {
protected:
  // Fails every test here if the test program's main ever creates a Qt application object.
  void SetUp() override { ASSERT_EQ(QCoreApplication::instance(), nullptr); }

  // Groups "B" (b1, b2) and "a" (a1), as the tree file lists them.
  TProject sample() {
    TProject project;
    project.FileName = Dir.File("p.qvp");
    // The index holds only until the next group is added: "a" sorts before "B" and moves it from 0
    // to 1. So both sequences go in first.
    const std::size_t b = project.AddGroup("B");
    // b2 goes in before b1, so an order of b1, b2 later on shows that the model sorts.
    project.AddSequence(b, "b2", "/f/b2");
    project.AddSequence(b, "b1", "/f/b1");
    project.AddSequence(project.AddGroup("a"), "a1", "/f/a1");
    // The additions above set the flag. Clearing it lets a test see what its own change does.
    project.Modified = false;
    return project;
  }

  TTempDir Dir;
};

TEST_F(Project, SelectionRule) {
  using S = TProject::TSelection;
  struct {
    const char *name;
    S selection;
    Files files;
  } cases[] = {
      {"nothing selected", S{}, {}},
      {"a group: all its sequences", S{1, {}, {}, {}}, {"/f/b1", "/f/b2"}},
      {"a sequence: that one", S{1, 1, {}, {}}, {"/f/b2"}},
      {"lines before the sequence", S{1, 0, 1, {1}}, {"/f/b2"}},
      {"lines of the listed group, whichever group is selected", S{0, {}, 1, {0, 1}}, {"/f/b1", "/f/b2"}},
      {"a listed group without lines: the selection", S{0, {}, 1, {}}, {"/f/a1"}},
      {"lines past the end count as none", S{0, 0, 1, {7}}, {"/f/a1"}},
      {"a group past the end", S{5, {}, {}, {}}, {}},
  };
  const TProject project = sample();
  for (const auto &c : cases)
    EXPECT_EQ(project.SelectedFiles(c.selection), c.files) << c.name;
}

TEST_F(Project, EntriesStaySortedAndChangesSetModified) {
  TProject project = sample();
  // Sorting ignores case: by bytes "B" would come before "a".
  EXPECT_EQ(project.GroupCaptions(), (Files{"a", "B"}));
  EXPECT_EQ(project.GroupFiles(1), (Files{"/f/b1", "/f/b2"}));

  // Removing an empty group and renaming a group are expected to leave Modified false, the other
  // changes set it. "A" lands before "a" while a second "B" lands after the first, so case decides
  // between captions that are otherwise equal.
  struct {
    const char *name;
    std::function<void(TProject &)> change;
    bool modified;
    Files groups;
  } cases[] = {
      {"a group added", [](TProject &p) { EXPECT_EQ(p.AddGroup("A"), 0u); }, true, {"A", "a", "B"}},
      {"an equal caption after its twin",
       [](TProject &p) { EXPECT_EQ(p.AddGroup("B"), 2u); },
       true,
       {"a", "B", "B"}},
      {"an empty group removed",
       [](TProject &p) {
         const std::size_t empty = p.AddGroup("c");
         // Adding "c" set the flag. It is cleared so that only the removal is measured.
         p.Modified = false;
         p.RemoveGroup(empty);
       },
       false,
       {"a", "B"}},
      {"a group with sequences removed", [](TProject &p) { p.RemoveGroup(0); }, true, {"B"}},
      {"a sequence removed", [](TProject &p) { p.RemoveSequence(1, 0); }, true, {"a", "B"}},
      {"a sequence added",
       [](TProject &p) { EXPECT_EQ(p.AddSequence(0, "A0", "/f/A0"), 0u); },
       true,
       {"a", "B"}},
      {"a renamed group sorts again", [](TProject &p) { p.RenameGroup(0, "z"); }, false, {"B", "z"}},
  };
  for (const auto &c : cases) {
    // A fresh project for each case, as the changes would otherwise add up and shift the indexes.
    TProject changed = sample();
    c.change(changed);
    EXPECT_EQ(changed.Modified, c.modified) << c.name;
    EXPECT_EQ(changed.GroupCaptions(), c.groups) << c.name;
  }

  // b1 becomes b3 and moves behind b2. Only the caption changes: the entry still names /f/b1.
  project.RenameSequence(1, 0, "b3");
  EXPECT_EQ(project.GroupFiles(1), (Files{"/f/b2", "/f/b1"}));
  EXPECT_EQ(project.FindGroup("B"), 1u);
  // Looking up a caption is exact, unlike the sorting.
  EXPECT_EQ(project.FindGroup("b"), std::nullopt);
}

TEST_F(Project, FirstGroupOfACaptionCounts) {
  TProject project;
  // Equal captions are not merged: the second "G" becomes a group of its own at index 1, so the
  // first stays at 0.
  project.AddSequence(project.AddGroup("G"), "x", "/f/x");
  project.AddSequence(project.AddGroup("G"), "y", "/f/y");
  ASSERT_EQ(project.FindGroup("G"), 0u);
  EXPECT_EQ(project.GroupFiles(*project.FindGroup("G")), (Files{"/f/x"}));
}

// The sample project's tree file names its sequences relative to its folder.
TEST_F(Project, RelativeNamesResolveAgainstTheProjectFolderAndAreWrittenBackAsTheyWere) {
  // A group has no TAB, a sequence one and its path two. The entries are already in sorted order,
  // so a save can give back the same bytes.
  const std::string tree = "G\r\n\tx\r\n\t\tseq/x.txt\r\n\ty\r\n\t\t" + Dir.File("y.txt") + "\r\n";
  Dir.Write("seq/x.txt", "abc");
  const std::string file = Dir.Write("p.qvp", "[Quorvant Project Properties]\r\nProject Name=P\r\n");
  Dir.Write("p.qvp_tv", tree);

  // Wherever the process happens to stand.
  const std::filesystem::path before = std::filesystem::current_path();
  // Resolved against the current folder, seq/x.txt would become /seq/x.txt here and not be found.
  std::filesystem::current_path("/");
  TProject project;
  TOutcome failed;
  ASSERT_FALSE(failed = project.Open(file)) << textOf(failed);
  std::filesystem::current_path(before);

  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(project.Settings.ProjectName, "P");
  ASSERT_EQ(project.Groups.size(), 1u);
  const TProjectSequence &x = project.Groups[0].Sequences[0];
  EXPECT_EQ(x.Rec.Path, Dir.File("seq/x.txt"));
  EXPECT_TRUE(x.Rec.Found);
  // The three bytes of "abc", so the size was read from the resolved file.
  EXPECT_EQ(x.Rec.Size, 3);
  EXPECT_EQ(project.Groups[0].Sequences[1].Rec.Path, Dir.File("y.txt"));

  // Set by hand, so that the check after the save shows that saving clears it.
  project.Modified = true;
  ASSERT_FALSE(failed = project.Save(file)) << textOf(failed);
  EXPECT_FALSE(project.Modified);
  // Byte for byte: x is relative again although its Path in memory is absolute, and y stays in
  // full although it lies in the same folder.
  EXPECT_EQ(TTempDir::Read(file + "_tv"), tree);

  // From another folder the relative name would name another file: it is
  // written in full there, and read back as the same file.
  const std::string moved = Dir.File("other/p.qvp");
  std::filesystem::create_directory(Dir.File("other"));
  ASSERT_FALSE(failed = project.Save(moved)) << textOf(failed);
  EXPECT_EQ(TTempDir::Read(moved + "_tv"),
            "G\r\n\tx\r\n\t\t" + Dir.File("seq/x.txt") + "\r\n\ty\r\n\t\t" + Dir.File("y.txt") + "\r\n");
  TProject again;
  ASSERT_FALSE(failed = again.Open(moved)) << textOf(failed);
  // Both projects hold full paths in memory, so the lists agree however the names were written.
  EXPECT_EQ(again.GroupFiles(0), project.GroupFiles(0));
}

TEST_F(Project, ProjectFileRoundTrip) {
  TProject project = sample();
  project.Settings.ProjectName = "Name";
  project.Settings.Description = "Words";
  // The slash at the end has to survive the round trip too.
  project.Settings.DefaultPath = Dir.Path() + "/";
  project.Settings.Layout.MainWidth = 812;
  project.Settings.Layout.MainWindowState = "Maximized";
  project.Settings.Layout.PanelSequenceWidth = 201;
  TOutcome failed;
  ASSERT_FALSE(failed = project.Save(project.FileName)) << textOf(failed);

  // A second, empty project, so that the values can only come from the files.
  TProject back;
  ASSERT_FALSE(failed = back.Open(project.FileName)) << textOf(failed);
  EXPECT_EQ(back.Settings.ProjectName, "Name");
  EXPECT_EQ(back.Settings.Description, "Words");
  EXPECT_EQ(back.Settings.DefaultPath, Dir.Path() + "/");
  EXPECT_EQ(back.Settings.Layout.MainWidth, 812);
  EXPECT_EQ(back.Settings.Layout.MainWindowState, "Maximized");
  EXPECT_EQ(back.Settings.Layout.PanelSequenceWidth, 201);
  EXPECT_EQ(back.GroupCaptions(), project.GroupCaptions());
  EXPECT_EQ(back.GroupFiles(1), project.GroupFiles(1));
}

TEST_F(Project, FailuresAreReported) {
  TOutcome failed;
  TProject project = sample();
  // Set beforehand to show that a failed save leaves the changes marked as unsaved.
  project.Modified = true;
  // A folder where the tree file would go.
  std::filesystem::create_directory(Dir.File("p.qvp_tv"));
  EXPECT_TRUE(failed = project.Save(project.FileName));
  // The message has to name the tree file, the one that could not be written, and not just the
  // project.
  EXPECT_NE(textOf(failed).find("p.qvp_tv"), std::string::npos) << textOf(failed);
  EXPECT_TRUE(project.Modified);

  // An incomplete tree file keeps what came before its fault.
  Dir.Write("q.qvp_tv", "G\r\n\tx\r\n\t\t/f/x\r\nH\r\n\ty\r\n");
  TProject partial;
  // The sequence y has no path line after it, which makes the tree incomplete. Open reports that,
  // yet both groups are in the model afterwards, H included.
  EXPECT_TRUE(failed = partial.Open(Dir.File("q.qvp")));
  EXPECT_NE(textOf(failed).find("incomplete"), std::string::npos) << textOf(failed);
  EXPECT_EQ(partial.GroupCaptions(), (Files{"G", "H"}));
}

} // namespace
