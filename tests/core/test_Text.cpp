// SPDX-License-Identifier: MIT
#include "core/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Checks the helpers for texts and paths against small tables of inputs and results. ReplaceFirst
// works in place on its third argument, while JoinPath and CleanFolder return a new string. One
// test moves the whole process to another working directory and has to bring it back.
TEST(Globals, IfThenText) {
  EXPECT_EQ(IfThenText(true, "a", "b"), "a");
  EXPECT_EQ(IfThenText(false, "a", "b"), "b");
}

TEST(Globals, ReplaceFirst) {
  struct Case {
    // Only the first match is replaced. A text that is not found puts the new one in front, so
    // "plain.txt" becomes "xplain.txt".
    std::string oldText, newText, s, expected;
  } cases[] = {
      {".txt", "", "seq.txt", "seq"},
      {"%FileName%", "x", "%FileName%_%FileName%.txt", "x_%FileName%.txt"},
      {"%FileName%", "x", "plain.txt", "xplain.txt"},
      {"", "", "keep", "keep"},
      {"", "front", "s", "fronts"},
      {"b", "XY", "abcb", "aXYcb"},
  };
  for (Case c : cases) {
    ReplaceFirst(c.oldText, c.newText, c.s);
    EXPECT_EQ(c.s, c.expected) << c.oldText << " -> " << c.newText;
  }
}

TEST(Globals, JoinPath) {
  EXPECT_EQ(JoinPath("/data", "a.txt"), "/data/a.txt");
  EXPECT_EQ(JoinPath("/data/", "a.txt"), "/data/a.txt");
  // An empty folder means the current directory, and steps such as "sub/.." are resolved.
  EXPECT_EQ(JoinPath("", "a.txt"), (std::filesystem::current_path() / "a.txt").string());
  EXPECT_EQ(JoinPath("", "sub/../a.txt"), (std::filesystem::current_path() / "a.txt").string());
}

TEST(Globals, CleanFolderDropsDotStepsAndEndsWithOneSeparator) {
  const struct {
    const char *Chosen, *Kept;
  } cases[] = {{"/x/empty/../t1/", "/x/t1/"},
               {"/x/empty/../t1", "/x/t1/"},
               {"/x/./t1//", "/x/t1/"},
               {"/x/t1/", "/x/t1/"},
               {"/", "/"},
               {"", ""}};
  for (const auto &c : cases)
    EXPECT_EQ(CleanFolder(c.Chosen), c.Kept) << c.Chosen;
}

// A name joined to no folder cannot always be made absolute; the join must
// still give a name, never throw out of a dialog.
TEST(JoinPath, EmptyFolderWithoutAnAbsoluteName) {
  EXPECT_EQ(JoinPath("", ""), "");

  // Read while the working directory still exists, since current_path() fails afterwards.
  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path gone =
      std::filesystem::temp_directory_path() / ("quorvant-gone-" + std::to_string(::getpid()));
  std::filesystem::create_directory(gone);
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  // Removing the folder the process stands in leaves relative names with nothing to be resolved
  // against.
  std::filesystem::remove(gone);
  std::string joined;
  EXPECT_NO_THROW(joined = JoinPath("", "sub/../a.txt"));
  EXPECT_EQ(joined, "a.txt");
  // Later tests in this process need a working directory that exists.
  std::filesystem::current_path(home);
}

} // namespace
