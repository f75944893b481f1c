// SPDX-License-Identifier: MIT
#include "analysis/EntropyAnalysis.h"
#include "core/Globals.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Writes small files, runs the entropy analysis on them and checks length, alphabet size and
// normalised entropy of each record. Records keep the order of the files, but a missing file
// leaves a message and no gap, so an index into both matches just when all files were found.
const TByteSet Default = ExcludedBytes(TCharacterSet::ControlExceptCrLf);

struct TEntropyCase {
  const char *Bytes;
  std::uint32_t Length, Alphabet;
  const char *H;
};

// Entropy per symbol is divided by log2 of the alphabet size. "AAB" gives 2/3 * 0.585 + 1/3 *
// 1.585 = 0.918 over log2(2) = 1, and "ACGTTGCA", four symbols twice each, gives 2 / 2 = 1.
TEST(EntropyAnalysis, RowsOfLengthAlphabetAndNormalisedEntropy) {
  const std::vector<TEntropyCase> cases = {
      {"AAB", 3, 2, "0.91829583405449"},
      {"ACGTTGCA", 8, 4, "1"},
      {"", 0, 0, "0"},
      {"aaaa", 4, 1, "0"},   // one symbol: no information, not 0 / 0
      {"ab\r\n", 4, 4, "1"}, // line breaks are symbols by default
  };
  TTempDir dir;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < cases.size(); ++i)
    files.push_back(dir.Write("f" + std::to_string(i), cases[i].Bytes));
  TEntropyAnalysis analysis;
  TProgress progress;
  ASSERT_TRUE(analysis.Run(files, Default, progress));
  ASSERT_EQ(analysis.Records.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Bytes);
    const TRecEntropy &r = analysis.Records[i];
    EXPECT_EQ(r.Name, "f" + std::to_string(i));
    EXPECT_EQ(r.Path, files[i]);
    EXPECT_EQ(r.Length, cases[i].Length);
    EXPECT_EQ(r.AlphabetSize, cases[i].Alphabet);
    EXPECT_EQ(FormatFloat(r.H, "."), cases[i].H);
  }
}

TEST(EntropyAnalysis, MissingFileGetsNoRecord) {
  TTempDir dir;
  TScriptedUserInterface ui;
  TEntropyAnalysis analysis;
  TProgress progress;
  ASSERT_TRUE(analysis.Run({dir.File("gone"), dir.Write("b", "ab")}, Default, progress));
  ASSERT_EQ(analysis.Records.size(), 1u);
  EXPECT_EQ(analysis.Records[0].Name, "b");
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Sequence File not found: " + dir.File("gone")}));
}

} // namespace
