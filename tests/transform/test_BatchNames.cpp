// SPDX-License-Identifier: MIT
#include "transform/BatchNames.h"

#include "support/TempDir.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// Tests the names used for batch output: filling a template, moving a template to another folder,
// the preview text, and the search for a target that would overwrite a source. A TTemplateCase is
// one row of the first test, where the source goes through FileNameValue to fill %FileName% and
// one more placeholder brings its own value.
struct TTemplateCase {
  const char *Template;
  const char *Source;
  const char *SecondName;
  const char *SecondValue;
  const char *Expected;
};

TEST(BatchNames, TargetNamesFromTemplates) {
  // A value replaces the first occurrence of its placeholder only, and one whose placeholder is
  // absent goes in front of the whole text. In the third row "abc" fills the first %FileName%, the
  // second stays, and "A" finds no %AlphabetName%, which gives "A/out/abc_%FileName%.txt".
  const TTemplateCase cases[] = {
      {"/out/%AlphabetName%_%FileName%.txt", "/seq/abc.txt", "%AlphabetName%", "New_1", "/out/New_1_abc.txt"},
      // Only the first occurrence of the extension text goes.
      {"/out/%FileName%_%AlphabetName%.txt", "/seq/x.txt.txt", "%AlphabetName%", "A", "/out/x.txt_A.txt"},
      {"/out/%FileName%_%FileName%.txt", "/seq/abc.txt", "%AlphabetName%", "A", "A/out/abc_%FileName%.txt"},
      {"/out/s_%SurrogateNumber%.txt", "/seq/abc.txt", "%SurrogateNumber%", "3", "abc/out/s_3.txt"},
      {"/out/%FileName%_%SurrogateNumber%", "/seq/noext", "%SurrogateNumber%", "12", "/out/noext_12"},
  };
  for (const TTemplateCase &c : cases) {
    std::string target =
        FillTemplate(c.Template, {{"%FileName%", FileNameValue(c.Source)}, {c.SecondName, c.SecondValue}});
    EXPECT_EQ(target, c.Expected) << c.Template << " with " << c.Source;
  }
}

// A slash is added only when the new folder lacks one, and a template without a folder gets the
// new one in front.
TEST(BatchNames, ChangeFolderKeepsTheFilePart) {
  EXPECT_EQ(ChangeTemplateFolder("/out/%SeqName%", "/new"), "/new/%SeqName%");
  EXPECT_EQ(ChangeTemplateFolder("/out/%SeqName%", "/new/"), "/new/%SeqName%");
  EXPECT_EQ(ChangeTemplateFolder("%FileName%.txt", "/new"), "/new/%FileName%.txt");
}

TEST(BatchNames, PreviewCountsAndListsInOrder) {
  EXPECT_EQ(PreviewText({"/o/b", "/o/a"}), "2 sequence files to create: \r\n\r\n/o/b\r\n/o/a\r\n");
}

TEST(BatchNames, SourceTargetFoundThroughOtherSpellings) {
  TTempDir dir;
  std::string source = dir.Write("a.txt", "ACGT");
  // The folder has to exist for "sub/../a.txt" to lead to the real file.
  std::filesystem::create_directory(dir.File("sub"));
  std::filesystem::create_symlink(source, dir.File("link.txt"));
  std::filesystem::create_hard_link(source, dir.File("hard.txt"));
  // The hard link is the hardest of these: its path differs and there is no link to follow, so
  // only the identity of the file gives it away.
  const std::string same[] = {source, dir.File("sub/../a.txt"), dir.File("./a.txt"), dir.File("link.txt"),
                              dir.File("hard.txt")};
  // The match is the second source against the second target, so all pairs have to be compared.
  // The target comes back as it was spelled, not as the source's name.
  for (const std::string &target : same)
    EXPECT_EQ(FindSourceTarget({dir.File("other"), source}, {dir.File("new.txt"), target}), target);
  // A name that merely begins like the source, or the same file name in another folder, is no
  // match, and an empty text says so.
  EXPECT_EQ(FindSourceTarget({source}, {dir.File("a.txt.txt"), dir.File("sub/a.txt")}), "");
  // A source that does not exist still may not be written over.
  EXPECT_EQ(FindSourceTarget({dir.File("gone.txt")}, {dir.File("sub/../gone.txt")}),
            dir.File("sub/../gone.txt"));
}

} // namespace
