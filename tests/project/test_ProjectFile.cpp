// SPDX-License-Identifier: MIT
#include "project/ProjectFile.h"

#include "support/TempDir.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// The failure's text, or nothing on success.
std::string textOf(const TOutcome &failed) { return failed ? failed->Text() : std::string(); }

// Write merges its keys into the file that is already there. The section [Other], the foreign key
// Author and the user's remark must all survive, and the program's own section is given in lower
// case.
TEST(ProjectFile, WritesPlainLinesAndKeepsForeignKeys) {
  TTempDir dir;
  const std::string file = dir.Write("p.qvp", "; notes of the user\r\n"
                                              "[Other]\r\nKeep=this one\r\n"
                                              "[quorvant project properties]\r\n"
                                              "project name=Old\r\nAuthor=someone\r\n");
  TRecProjectSettings settings;
  settings.ProjectName = "Genomes of 2003";
  // A value takes one line of the file, so CR and LF each turn into a blank: "run\r\nof" is
  // written as "run  of", with two blanks. The line break is gone for good, as the read below
  // shows.
  settings.Description = "first run\r\nof two lines";
  settings.DefaultPath = dir.Path() + "/";
  // Just two layout fields differ from their defaults. Main.Left=10 below therefore shows that
  // untouched fields are written too.
  settings.Layout.ProjectHeight = 321;
  settings.Layout.PanelSequenceWidth = 177;
  TOutcome failed = TProjectFile::Write(file, settings);
  ASSERT_FALSE(failed) << textOf(failed);

  const std::string text = TTempDir::Read(file);
  for (const char *line :
       {"Keep=this one", "Author=someone", "Description=first run  of two lines\r\n", "Main.Left=10",
        "Main.WindowState=Normal", "Project.Height=321", "PanelSequence.Width=177", "; notes of the user"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The search covers the whole text, so the user's lines in the test file must not hold " = "
  // either.
  EXPECT_EQ(text.find(" = "), std::string::npos) << text;
  // The program's own keys in the order of the file layout.
  EXPECT_LT(text.find("Description="), text.find("Default Path="));
  EXPECT_LT(text.find("Main.Left="), text.find("Main.WindowState="));
  EXPECT_LT(text.find("Main.WindowState="), text.find("Project.Left="));
  EXPECT_LT(text.find("Project.Height="), text.find("PanelSequence.Width="));

  TRecProjectSettings back;
  ASSERT_FALSE(TProjectFile::Read(file, back));
  EXPECT_EQ(back.ProjectName, "Genomes of 2003");
  EXPECT_EQ(back.Description, "first run  of two lines");
  EXPECT_EQ(back.DefaultPath, dir.Path() + "/");
}

// Each text is read into settings whose panel width was preset to 99, which shows which keys
// reached their field.
TEST(ProjectFile, ReadingRules) {
  struct {
    const char *name;
    std::string text;
    std::string projectName;
    int mainLeft;
    int panelWidth;
    std::string state;
  } cases[] = {
      {"keys of any case, values trimmed",
       "[QUORVANT PROJECT PROPERTIES]\nPROJECT NAME =  Alpha  \n[project window]\nmain.left= 42\n", "Alpha",
       42, 99, "Normal"},
      {"missing keys read as defaults", "[Project Window]\nMain.WindowState=Maximized\n", "Untitled", 10, 99,
       "Maximized"},
      {"numbers that do not parse", "[Project Window]\nMain.Left=12px\nPanelSequence.Width=\n", "Untitled",
       10, 99, "Normal"},
      {"empty file", "", "Untitled", 10, 99, "Normal"},
  };
  for (const auto &c : cases) {
    TTempDir dir;
    const std::string file = dir.Write("p.qvp", c.text);
    TRecProjectSettings settings;
    // 99 is the caller's own value. A key that is missing, or has no number after the equals sign,
    // leaves it standing.
    settings.Layout.PanelSequenceWidth = 99;
    ASSERT_FALSE(TProjectFile::Read(file, settings)) << c.name;
    EXPECT_EQ(settings.ProjectName, c.projectName) << c.name;
    EXPECT_EQ(settings.Layout.MainLeft, c.mainLeft) << c.name;
    EXPECT_EQ(settings.Layout.PanelSequenceWidth, c.panelWidth) << c.name;
    EXPECT_EQ(settings.Layout.MainWindowState, c.state) << c.name;
    // No case names a default path, so Read takes the project file's own folder, with a slash at
    // its end.
    EXPECT_EQ(settings.DefaultPath, dir.Path() + "/") << c.name;
  }
}

// A missing file counts as a new project and is no failure, while a folder under the file's name
// fails for both Read and Write.
TEST(ProjectFile, MissingFileReadsDefaultsAndUnreadableFails) {
  TTempDir dir;
  TRecProjectSettings settings;
  EXPECT_FALSE(TProjectFile::Read(dir.File("none.qvp"), settings));
  EXPECT_EQ(settings.ProjectName, "Untitled");
  EXPECT_EQ(settings.Layout.MainWidth, 700);
  EXPECT_EQ(settings.Layout.MainHeight, 500);

  std::filesystem::create_directory(dir.File("folder.qvp"));
  EXPECT_TRUE(TProjectFile::Read(dir.File("folder.qvp"), settings));
  EXPECT_TRUE(TProjectFile::Write(dir.File("folder.qvp"), settings));
  // Write does not create the folder it is to write into; it fails and leaves nothing behind.
  EXPECT_TRUE(TProjectFile::Write(dir.File("gone/p.qvp"), settings));
  EXPECT_FALSE(std::filesystem::exists(dir.File("gone")));
}

} // namespace
