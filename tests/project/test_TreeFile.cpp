#include "project/TreeFile.h"

#include <gtest/gtest.h>

namespace {

std::string dump(const std::vector<TRecTreeGroup> &groups) {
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
    EXPECT_EQ(dump(first.Groups), c.groups) << c.name;
    const TTreeFile::TResult again = TTreeFile::Parse(TTreeFile::Format(first.Groups));
    ASSERT_TRUE(again.Ok()) << c.name;
    EXPECT_EQ(dump(again.Groups), dump(first.Groups)) << c.name;
  }
}

} // namespace
