// SPDX-License-Identifier: MIT
// Project and tree files that were edited by hand, cut short, or are huge.
#include "project/ProjectFile.h"
#include "project/TreeFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// The failure's text, or nothing on success.
std::string textOf(const TOutcome &failed) { return failed ? failed->Text() : std::string(); }

using namespace std::string_literals;

TEST(HostileProjectFile, GarbageDuplicatesAndHugeNumbersKeepTheRest) {
  const struct {
    const char *Name;
    std::string Text;
    std::string ProjectName;
    int MainLeft;
  } cases[] = {
      {"garbage lines",
       "\x01\x02\xff garbage\r\n=\r\n[Quorvant Project Properties]\r\nno equals sign\r\n"
       "Project Name=Kept\r\n\x00\x00\r\n[Project Window]\r\nMain.Left=42\r\n[Other]\r\nmine=1\r\n"s,
       "Kept", 42},
      {"duplicate keys: the first counts, as for Windows' INI reader",
       "[Quorvant Project Properties]\r\nProject Name=First\r\nproject name=Second\r\n"
       "[Project Window]\r\nMain.Left=1\r\nMain.Left=2\r\n",
       "First", 1},
      {"huge integer", "[Project Window]\r\nMain.Left=99999999999999999999999999\r\n", "Untitled", 10},
      {"integer beyond 32 bits", "[Project Window]\r\nMain.Left=4294967306\r\n", "Untitled", 10},
      {"not a number", "[Project Window]\r\nMain.Left=12px\r\n", "Untitled", 10},
      {"empty file", "", "Untitled", 10},
  };
  for (const auto &c : cases) {
    TTempDir dir;
    const std::string file = dir.Write("p.qvp", c.Text);
    TRecProjectSettings settings;
    TOutcome failed = TProjectFile::Read(file, settings);
    ASSERT_FALSE(failed) << c.Name << ": " << textOf(failed);
    EXPECT_EQ(settings.ProjectName, c.ProjectName) << c.Name;
    EXPECT_EQ(settings.Layout.MainLeft, c.MainLeft) << c.Name;
    // A save keeps the file readable and its unknown lines where they were.
    failed = TProjectFile::Write(file, settings);
    ASSERT_FALSE(failed) << c.Name << ": " << textOf(failed);
    TRecProjectSettings again;
    ASSERT_FALSE(TProjectFile::Read(file, again)) << c.Name;
    EXPECT_EQ(again.ProjectName, c.ProjectName) << c.Name;
    if (c.Text.find("mine=1") != std::string::npos) {
      EXPECT_NE(TTempDir::Read(file).find("mine=1"), std::string::npos) << c.Name;
    }
  }
}

// A folder or a device is an error, not an empty project, and a device is
// not read without end.
TEST(HostileProjectFile, FoldersAndDevicesAreErrors) {
  TTempDir dir;
  for (const std::string &name : {dir.Path(), "/dev/zero"s}) {
    TRecProjectSettings settings;
    const TOutcome failed = TProjectFile::Read(name, settings);
    EXPECT_TRUE(failed) << name;
    EXPECT_FALSE(textOf(failed).empty()) << name;
    EXPECT_TRUE(TProjectFile::Write(name, settings)) << name;
    EXPECT_FALSE(TTreeFile::Load(name).Ok()) << name;
  }
}

TEST(HostileTreeFile, OddLinesReadAsFarAsTheyGo) {
  const struct {
    const char *Name;
    std::string Text;
    std::size_t Groups;
    std::size_t Sequences; // of the last group
    bool Ok;
  } cases[] = {
      {"only TAB lines", "\t\r\n\t\r\n\t\r\n", 0, 0, true},
      {"only path lines", "\t\t\r\n\t\t/a\r\n", 0, 0, true},
      {"sequence line as last line", "G\r\n\tA\r\n\t\t/a\r\n\tB\r\n", 1, 1, false},
      {"sequence before any group", "\tA\r\n\t\t/a\r\n", 1, 1, true},
      {"NUL and control bytes", "G\0\x01\r\n\tA\x02\r\n\t\t/a\r\n"s, 1, 1, true},
  };
  for (const auto &c : cases) {
    TTreeFile::TResult result = TTreeFile::Parse(c.Text);
    EXPECT_EQ(result.Ok(), c.Ok) << c.Name << ": " << result.Error;
    ASSERT_EQ(result.Groups.size(), c.Groups) << c.Name;
    if (c.Groups > 0) {
      EXPECT_EQ(result.Groups.back().Sequences.size(), c.Sequences) << c.Name;
    }
  }
}

// A tree file of a million sequences loads whole; the time is printed (the
// project window's share is measured by bench_project).
TEST(HostileTreeFile, MillionEntries) {
  std::vector<TRecTreeGroup> groups(1000);
  for (int g = 0; g < 1000; ++g) {
    groups[g].Caption = "Group " + std::to_string(g);
    for (int s = 0; s < 1000; ++s)
      groups[g].Sequences.push_back(
          {"seq " + std::to_string(s),
           "/data/genomes/g" + std::to_string(g) + "/sequence" + std::to_string(s) + ".txt"});
  }
  TTempDir dir;
  const std::string file = dir.File("big.qvp_tv");
  ASSERT_FALSE(TTreeFile::Save(file, groups));
  const auto start = std::chrono::steady_clock::now();
  TTreeFile::TResult result = TTreeFile::Load(file);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("a tree file of 1,000,000 sequences loads in %.2f s\n", seconds);
  ASSERT_TRUE(result.Ok()) << result.Error;
  ASSERT_EQ(result.Groups.size(), 1000u);
  EXPECT_EQ(result.Groups[999].Sequences[999].Path, groups[999].Sequences[999].Path);
}

// Files that moved away stay in the project under their old names, so the
// user sees which ones are gone.
TEST(HostileTreeFile, MovedFilesKeepTheirEntries) {
  TTempDir dir;
  const std::string moved = dir.File("gone/sequence.txt");
  const std::string file = dir.File("p.qvp_tv");
  ASSERT_FALSE(TTreeFile::Save(file, {{"G", {{"S", moved}}}}));
  TTreeFile::TResult result = TTreeFile::Load(file);
  ASSERT_TRUE(result.Ok());
  ASSERT_EQ(result.Groups.at(0).Sequences.size(), 1u);
  EXPECT_EQ(result.Groups[0].Sequences[0].Path, moved);
}

} // namespace
