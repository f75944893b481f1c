#include "project/ProjectFile.h"
#include "project/SeqRec.h"
#include "project/TreeFile.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// The failure's text, or nothing on success.
std::string textOf(const TOutcome &failed) { return failed ? failed->Text() : std::string(); }

// "caption{seq=path,seq=path}|caption{}" for short comparisons.
std::string dump(const std::vector<TRecTreeGroup> &groups) {
  std::string text;
  for (const TRecTreeGroup &group : groups) {
    if (!text.empty())
      text += "|";
    text += group.Caption + "{";
    for (std::size_t i = 0; i < group.Sequences.size(); ++i)
      text += (i ? "," : "") + group.Sequences[i].Caption + "=" + group.Sequences[i].Path;
    text += "}";
  }
  return text;
}

TEST(TreeFile, FormatWritesCaptionsAndPathsWithCrLf) {
  std::vector<TRecTreeGroup> groups{{"A", {{"x.txt", "/d/x.txt"}, {"y.txt", "/d/y.txt"}}}, {"B", {}}};
  const std::string text = TTreeFile::Format(groups);
  EXPECT_EQ(text, "A\r\n\tx.txt\r\n\t\t/d/x.txt\r\n\ty.txt\r\n\t\t/d/y.txt\r\nB\r\n");
  EXPECT_EQ(dump(TTreeFile::Parse(text).Groups), dump(groups));
  EXPECT_EQ(TTreeFile::Format({}), "");
}

TEST(TreeFile, ReadingRules) {
  struct {
    const char *name;
    std::string text;
    std::string groups;
    bool ok;
  } cases[] = {
      {"first line a sequence", "\tx\r\n\t\t/d/x\r\nA\r\n", "New group{x=/d/x}|A{}", true},
      {"empty line is a group", "A\r\n\r\nB\r\n", "A{}|{}|B{}", true},
      {"two-TAB line skipped", "A\r\n\t\t/d/stray\r\n", "A{}", true},
      {"LF and CR end lines", "A\n\tx\r\t\t/d/x\nB", "A{x=/d/x}|B{}", true},
      {"captions and paths trimmed", "  A \t\r\n\t x \r\n\t\t /d/x \r\n", "A{x=/d/x}", true},
      {"one TAB alone is no entry", "A\r\n\t\r\n", "A{}", true},
      {"path line also read on its own", "A\r\n\tx\r\nB\r\n", "A{x=B}|B{}", true},
      {"sequence on the last line", "A\r\n\tx\r\n", "A{}", false},
      {"empty file", "", "", true},
  };
  for (const auto &c : cases) {
    TTreeFile::TResult result = TTreeFile::Parse(c.text);
    EXPECT_EQ(dump(result.Groups), c.groups) << c.name;
    EXPECT_EQ(result.Ok(), c.ok) << c.name;
  }
}

TEST(TreeFile, LoadTellsMissingFromUnreadable) {
  TTempDir dir;
  EXPECT_TRUE(TTreeFile::Load(dir.File("none_tv")).Ok());
  std::filesystem::create_directory(dir.File("folder_tv"));
  TTreeFile::TResult unreadable = TTreeFile::Load(dir.File("folder_tv"));
  EXPECT_FALSE(unreadable.Ok());
  EXPECT_NE(unreadable.Error.find(dir.File("folder_tv")), std::string::npos) << unreadable.Error;
}

TEST(ProjectFile, WritesPlainLinesAndKeepsForeignKeys) {
  TTempDir dir;
  const std::string file = dir.Write("p.qvp",
                                     "; notes of the user\r\n"
                                     "[Other]\r\nKeep=this one\r\n"
                                     "[quorvant project properties]\r\n"
                                     "project name=Old\r\nAuthor=someone\r\n");
  TRecProjectSettings settings;
  settings.ProjectName = "Genomes of 2003";
  settings.Description = "first run\r\nof two lines";
  settings.DefaultPath = dir.Path() + "/";
  settings.Layout.ProjectHeight = 321;
  settings.Layout.PanelSequenceWidth = 177;
  TOutcome failed = TProjectFile::Write(file, settings);
  ASSERT_FALSE(failed) << textOf(failed);

  const std::string text = TTempDir::Read(file);
  for (const char *line : {"Keep=this one", "Author=someone", "Description=first run  of two lines\r\n",
                           "Main.Left=10", "Main.WindowState=Normal", "Project.Height=321",
                           "PanelSequence.Width=177", "; notes of the user"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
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
       "[QUORVANT PROJECT PROPERTIES]\nPROJECT NAME =  Alpha  \n[project window]\nmain.left= 42\n",
       "Alpha", 42, 99, "Normal"},
      {"missing keys read as defaults", "[Project Window]\nMain.WindowState=Maximized\n",
       "Untitled", 10, 99, "Maximized"},
      {"numbers that do not parse", "[Project Window]\nMain.Left=12px\nPanelSequence.Width=\n",
       "Untitled", 10, 99, "Normal"},
      {"empty file", "", "Untitled", 10, 99, "Normal"},
  };
  for (const auto &c : cases) {
    TTempDir dir;
    const std::string file = dir.Write("p.qvp", c.text);
    TRecProjectSettings settings;
    settings.Layout.PanelSequenceWidth = 99;
    ASSERT_FALSE(TProjectFile::Read(file, settings)) << c.name;
    EXPECT_EQ(settings.ProjectName, c.projectName) << c.name;
    EXPECT_EQ(settings.Layout.MainLeft, c.mainLeft) << c.name;
    EXPECT_EQ(settings.Layout.PanelSequenceWidth, c.panelWidth) << c.name;
    EXPECT_EQ(settings.Layout.MainWindowState, c.state) << c.name;
    EXPECT_EQ(settings.DefaultPath, dir.Path() + "/") << c.name;
  }
}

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
  EXPECT_TRUE(TProjectFile::Write(dir.File("gone/p.qvp"), settings));
  EXPECT_FALSE(std::filesystem::exists(dir.File("gone")));
}

TEST(SeqRec, FileDateRoundTripsAtTwoSeconds) {
  TTempDir dir;
  const std::string file = dir.Write("x.txt", "ACGT");
  TSeqRec rec = MakeSeqRec(file);
  EXPECT_TRUE(rec.Found);
  EXPECT_EQ(rec.Size, 4);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_LE(std::abs(FileDateToDateTime(rec.FileDate) - info.st_mtime), 2);

  TSeqRec missing = MakeSeqRec(dir.File("none.txt"));
  EXPECT_FALSE(missing.Found);
  EXPECT_EQ(missing.Path, dir.File("none.txt"));
}

} // namespace
