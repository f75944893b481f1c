// SPDX-License-Identifier: MIT
#include "project/TreeFile.h"

#include "support/TempDir.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// "caption{seq=path,seq=path}|caption{}" for short comparisons.
std::string dump(const std::vector<TRecTreeGroup> &groups) {
  std::string text;
  for (const TRecTreeGroup &group : groups) {
    // Works for blank captions too: a group adds at least "{}", so the text is no longer empty
    // when the second group starts. Three groups with a blank one in the middle give "A{}|{}|B{}".
    if (!text.empty())
      text += "|";
    text += group.Caption + "{";
    for (std::size_t i = 0; i < group.Sequences.size(); ++i)
      text += (i ? "," : "") + group.Sequences[i].Caption + "=" + group.Sequences[i].Path;
    text += "}";
  }
  return text;
}

// A group caption starts its line, a sequence caption follows one TAB, and its path follows two
// TABs on the next line. A group without sequences is its caption line alone, and no groups at all
// give an empty text. Parsing the text must give back the groups it was made from.
TEST(TreeFile, FormatWritesCaptionsAndPathsWithCrLf) {
  std::vector<TRecTreeGroup> groups{{"A", {{"x.txt", "/d/x.txt"}, {"y.txt", "/d/y.txt"}}}, {"B", {}}};
  const std::string text = TTreeFile::Format(groups);
  EXPECT_EQ(text, "A\r\n\tx.txt\r\n\t\t/d/x.txt\r\n\ty.txt\r\n\t\t/d/y.txt\r\nB\r\n");
  EXPECT_EQ(dump(TTreeFile::Parse(text).Groups), dump(groups));
  EXPECT_EQ(TTreeFile::Format({}), "");
}

TEST(TreeFile, ReadingRules) {
  // The line after a sequence caption is taken as its path whatever its indent, and is then read
  // again as a line of its own. In "A", TAB "x", "B" the last line is both the path of x and the
  // group B; a usual path line has two TABs and is skipped on that second reading. A sequence
  // caption on the last line has no path, so the entry is dropped and Ok() is false, while group A
  // is kept.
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

// A file that does not exist loads as a good result; one that exists but cannot be read fails, and
// its error text names the path.
TEST(TreeFile, LoadTellsMissingFromUnreadable) {
  TTempDir dir;
  EXPECT_TRUE(TTreeFile::Load(dir.File("none_tv")).Ok());
  // A folder in place of the file cannot be read as one even by root, whom file permissions would
  // not stop.
  std::filesystem::create_directory(dir.File("folder_tv"));
  TTreeFile::TResult unreadable = TTreeFile::Load(dir.File("folder_tv"));
  EXPECT_FALSE(unreadable.Ok());
  EXPECT_NE(unreadable.Error.find(dir.File("folder_tv")), std::string::npos) << unreadable.Error;
}

// "caption{[seq=path][seq=path]}caption{}": brackets show blank captions and paths.
std::string bracketed(const std::vector<TRecTreeGroup> &groups) {
  std::string text;
  for (const TRecTreeGroup &group : groups) {
    text += group.Caption + "{";
    for (const TRecTreeSequence &sequence : group.Sequences)
      text += "[" + sequence.Caption + "=" + sequence.Path + "]";
    text += "}";
  }
  return text;
}

// Whatever a tree file yields must come back unchanged after a save and a
// new read, or saving the project drops entries.
TEST(TreeFile, WhatIsReadSurvivesSaveAndReread) {
  // A lone TAB becomes a sequence with a blank caption here because a path line follows it; in the
  // reading rules above, with nothing after it, it is no entry. The control character \x1d is
  // trimmed away like a blank, which leaves an empty caption.
  struct {
    const char *name;
    std::string text;
    std::string groups;
  } cases[] = {
      {"blank caption", "A\r\n\t \r\n\t\t/d/x\r\n", "A{[=/d/x]}"},
      {"control caption", "\t\x1d\n\t\t/d/x\n", "New group{[=/d/x]}"},
      {"lone TAB before a path", "A\r\n\t\r\n\t\t/d/x\r\n", "A{[=/d/x]}"},
      {"caption and path blank", "A\r\n\t \r\n\t\t\r\n", "A{[=]}"},
  };
  for (const auto &c : cases) {
    const TTreeFile::TResult first = TTreeFile::Parse(c.text);
    ASSERT_TRUE(first.Ok()) << c.name;
    EXPECT_EQ(bracketed(first.Groups), c.groups) << c.name;
    // Compares groups and not texts, since trimmed captions and LF line ends are not written back
    // as they were read.
    const TTreeFile::TResult again = TTreeFile::Parse(TTreeFile::Format(first.Groups));
    ASSERT_TRUE(again.Ok()) << c.name;
    EXPECT_EQ(bracketed(again.Groups), bracketed(first.Groups)) << c.name;
  }
}

} // namespace
