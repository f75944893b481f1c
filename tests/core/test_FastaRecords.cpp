// SPDX-License-Identifier: MIT
#include "core/FastaRecords.h"
#include "core/Sequences.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Checks that the two ways of reading a FASTA file agree: a TSequence that loads it as one run of
// letters, and ReadFastaRecords, which splits it into named records. A table case's bytes go to a
// temporary file, both readers take that file, and the record texts joined in order must give the
// loaded sequence. Further tests pin the character set's number, name and caption, the refusals
// with their exact messages, and the joining of two files in one sequence.
struct FastaCase {
  const char *name;
  std::string bytes;
  std::string text; // the sequence as FASTA input reads it
  std::vector<TRecFastaRecord> records;
};

class FastaInput : public ::testing::TestWithParam<FastaCase> {};

TEST_P(FastaInput, SkipsHeadersAndLineBreaks) {
  const FastaCase &c = GetParam();
  TTempDir dir;
  TScriptedUserInterface ui;
  const std::string file = dir.Write("seq.fa", c.bytes);
  TSequence s;
  // The excluded bytes are set before the load because they decide which bytes of the file become
  // symbols.
  s.SetExcluded(ExcludedBytes(TCharacterSet::Fasta));
  ASSERT_TRUE(s.LoadFromFile(file));
  EXPECT_EQ(s.GetText(), c.text);
  EXPECT_EQ(s.Count, c.text.size());

  std::vector<TRecFastaRecord> records;
  std::string error;
  ASSERT_TRUE(ReadFastaRecords(file, records, error)) << error;
  // This must stop the test on a mismatch, since the loop below uses one index for both lists.
  ASSERT_EQ(records.size(), c.records.size());
  std::string joined;
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].Name, c.records[i].Name) << i;
    EXPECT_EQ(records[i].Text, c.records[i].Text) << i;
    joined += records[i].Text;
  }
  // The records joined in order are the sequence of the whole file.
  EXPECT_EQ(joined, c.text);
  // Neither reader may put up a message or a question for these files.
  EXPECT_TRUE(ui.Events.empty());
}

// In the second case the line ";more > text" is dropped whole, its mark included, so "AC", "G" and
// "T" still form one record "ACGT". Letters before the first header get a record with an empty
// name, while a file that starts with a header gets no such extra record.
INSTANTIATE_TEST_SUITE_P(
    Cases, FastaInput,
    ::testing::Values(FastaCase{"TwoRecordsJoined",
                                ">seq1 human\nACGT\nAC\n>seq2\nGG TT\n",
                                "ACGTACGGTT",
                                {{"seq1 human", "ACGTAC"}, {"seq2", "GGTT"}}},
                      FastaCase{"CrLfTabsAndComments",
                                ";comment\r\n>a\r\nAC\tG\r\n;more > text\r\nT\r\n",
                                "ACGT",
                                {{"a", "ACGT"}}},
                      FastaCase{"LettersBeforeAnyHeader", "AC\n>b\nGT", "ACGT", {{"", "AC"}, {"b", "GT"}}},
                      FastaCase{"MarkInsideALineIsALetter", ">x\nA>C;G\n", "A>C;G", {{"x", "A>C;G"}}},
                      FastaCase{
                          "EmptyRecordKept", ">empty\n>full\nAAA\n", "AAA", {{"empty", ""}, {"full", "AAA"}}},
                      // A header longer than one read block still ends at its line break.
                      FastaCase{"HeaderAcrossBlocks",
                                ">" + std::string(70000, 'N') + "\nACGT\n",
                                "ACGT",
                                {{std::string(70000, 'N'), "ACGT"}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FastaInput, IsTheFourthCharacterSet) {
  // Starts at another value, so that the comparison below shows that the lookup really wrote its
  // result.
  TCharacterSet set = TCharacterSet::ControlExceptCrLf;
  ASSERT_TRUE(CharacterSetFromName("fasta", set));
  EXPECT_EQ(set, TCharacterSet::Fasta);
  // Counted from zero, so 3 is the fourth; inserting a set before it would shift the number.
  EXPECT_EQ(static_cast<int>(set), 3);
  EXPECT_STREQ(CharacterSetCaption(set), "FASTA (sequence letters only)");
  // The presets read header marks and blanks as symbols, as before.
  for (TCharacterSet preset :
       {TCharacterSet::ControlExceptCrLf, TCharacterSet::Control, TCharacterSet::None}) {
    EXPECT_FALSE(ExcludedBytes(preset).SkipHeaderLines);
    EXPECT_FALSE(ExcludedBytes(preset).test(' '));
  }
}

// Records are read only from files: a device would never end.
TEST(FastaInput, RecordsOfAFolderOrADeviceAreRefused) {
  TTempDir dir;
  const struct {
    std::string File, Error;
  } cases[] = {
      {dir.Path(), dir.Path() + " is a folder"},
      {"/dev/zero", "Not a sequence file (a device): /dev/zero"},
      {dir.File("missing.fa"), "Cannot read " + dir.File("missing.fa") + ": No such file or directory"}};
  for (const auto &c : cases) {
    std::vector<TRecFastaRecord> records;
    std::string error;
    EXPECT_FALSE(ReadFastaRecords(c.File, records, error)) << c.File;
    EXPECT_EQ(error, c.Error);
  }
}

TEST(FastaInput, AppendedFilesStartAtALineStart) {
  TTempDir dir;
  // The first file ends without a line break, so the next byte read is the ">" of the second. If
  // the reader carried its place in the line over, that mark would count as a letter and the text
  // would be "AC>bGT".
  const std::string first = dir.Write("a.fa", ">a\nAC");
  const std::string second = dir.Write("b.fa", ">b\nGT\n");
  TSequence s;
  s.SetExcluded(ExcludedBytes(TCharacterSet::Fasta));
  ASSERT_TRUE(s.LoadFromFile(first));
  ASSERT_TRUE(s.AddFile(second));
  EXPECT_EQ(s.GetText(), "ACGT");
}

} // namespace
