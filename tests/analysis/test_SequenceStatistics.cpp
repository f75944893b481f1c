/*
 * Checks three sequence statistics on small inputs whose figures are known or can be recomputed.
 * Apart from the escaping test, each test writes its bytes to a temporary directory, calls Run on
 * the paths and reads the Records left behind. Surrogate figures depend on the global random
 * generator, so tests that need a definite draw call RandSeed first. Messages about files are
 * collected by a TScriptedUserInterface that is declared before Run and not passed to it.
 */
#include "ReferenceK.h"

#include "analysis/EntropyAnalysis.h"
#include "analysis/SurrogateStatistics.h"
#include "analysis/SymbolStatistics.h"
#include "core/Globals.h"
#include "core/Random.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Keeps CR and LF as symbols, which the four-symbol "ab\r\n" case relies on.
const TByteSet Default = ExcludedBytes(TCharacterSet::ControlExceptCrLf);

// H is text because the entropy is compared after formatting, digit by digit.
struct TEntropyCase {
  const char *Bytes;
  std::uint32_t Length, Alphabet;
  const char *H;
};

// The entropy is divided by log2 of the alphabet size: AAB has 0.918 bits over log2(2) = 1,
// ACGTTGCA has 2 bits over log2(4) = 2, hence 1.
TEST(EntropyAnalysis, RowsOfLengthAlphabetAndNormalisedEntropy) {
  const std::vector<TEntropyCase> cases = {
      {"AAB", 3, 2, "0.91829583405449"},
      {"ACGTTGCA", 8, 4, "1"},
      {"", 0, 0, "0"},
      {"aaaa", 4, 1, "0"},       // one symbol: no information, not 0 / 0
      {"ab\r\n", 4, 4, "1"},     // line breaks are symbols by default
  };
  TTempDir dir;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < cases.size(); ++i)
    files.push_back(dir.Write("f" + std::to_string(i), cases[i].Bytes));
  TEntropyAnalysis analysis;
  TProgress progress;
  ASSERT_TRUE(analysis.Run(files, Default, progress));
  // Records are paired with cases by index below, so even the empty file must have its row.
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

// A missing file costs only its own row: Run still returns true, and the file after it is
// measured.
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

// Every surrogate drawn from a one-symbol alphabet is the text itself, so the mean C equals Cm and
// R = 1 - Cm / C is exactly 0.
TEST(SurrogateStatistics, RepeatedSymbolHasNoRedundancy) {
  TTempDir dir;
  TSurrogateStatistics statistics;
  TProgress progress;
  ASSERT_TRUE(statistics.Run({dir.Write("a", std::string(50, 'a'))}, Default, 5, progress, progress));
  ASSERT_EQ(statistics.Records.size(), 1u);
  const TRecSurrogateStatistics &r = statistics.Records[0];
  EXPECT_EQ(static_cast<double>(r.Cm), r.C);
  EXPECT_EQ(r.R, 0.0);
  EXPECT_EQ(r.Length, 50u);
  EXPECT_EQ(r.AlphabetSize, 1u);
}

TEST(SurrogateStatistics, OneSurrogateIsItsOwnMean) {
  TTempDir dir;
  const std::string text = "abracadabra abracadabra";
  RandSeed(7);
  TSurrogateStatistics statistics;
  TProgress progress;
  ASSERT_TRUE(statistics.Run({dir.Write("s", text)}, Default, 1, progress, progress));
  ASSERT_EQ(statistics.Records.size(), 1u);

  // The same seed again makes RandomText draw the surrogate that Run drew, provided nothing else
  // uses the generator in between.
  RandSeed(7);
  TSequence sequence;
  sequence.LoadFromString(text);
  const double surrogate = static_cast<double>(ReferenceK(sequence.RandomText()));
  const TRecSurrogateStatistics &r = statistics.Records[0];
  EXPECT_EQ(r.C, surrogate);
  EXPECT_EQ(r.Cm, ReferenceK(text));
  EXPECT_DOUBLE_EQ(r.R, 1.0 - static_cast<double>(r.Cm) / surrogate);
}

TEST(SurrogateStatistics, RunsDifferInTheSurrogatesOnly) {
  TTempDir dir;
  std::string text;
  // Integer division shifts the pattern at every third step, so the text, starting AACCG, does not
  // simply repeat every eight symbols.
  for (int i = 0; i < 40; ++i)
    text += "ACGTTGCA"[(i * 7 + i / 3) % 8];
  const std::vector<std::string> files = {dir.Write("s", text)};
  TProgress progress;
  TSurrogateStatistics first, second;
  // A fixed start, so that the two runs cannot meet on the same mean by chance.
  RandSeed(2026);
  ASSERT_TRUE(first.Run(files, Default, 10, progress, progress));
  ASSERT_TRUE(second.Run(files, Default, 10, progress, progress));
  const TRecSurrogateStatistics &a = first.Records.at(0), &b = second.Records.at(0);
  // These come from the sequence itself and use no random draws, so they must agree exactly.
  EXPECT_EQ(a.Cm, b.Cm);
  EXPECT_EQ(a.H, b.H);
  EXPECT_EQ(a.Length, b.Length);
  EXPECT_EQ(a.AlphabetSize, b.AlphabetSize);
  // The generator runs on from one surrogate to the next.
  EXPECT_NE(a.C, b.C);
  EXPECT_NE(a.R, b.R);
}

// The single symbol and the missing file are both skipped, yet only one message is given; the
// remaining records keep the order of the input.
TEST(SurrogateStatistics, FilesWithoutGrammarGetNoRecord) {
  TTempDir dir;
  TScriptedUserInterface ui;
  TSurrogateStatistics statistics;
  TProgress progress;
  ASSERT_TRUE(statistics.Run({dir.Write("1", "abab"), dir.Write("2", "x"), dir.File("gone"), dir.Write("3", "abba")},
                             Default, 3, progress, progress));
  ASSERT_EQ(statistics.Records.size(), 2u);
  EXPECT_EQ(statistics.Records[0].Name, "1");
  EXPECT_EQ(statistics.Records[1].Name, "3");
  EXPECT_EQ(ui.Messages().size(), 1u);
}

// Run takes no excluded set here, so the tab counts too. Byte E9 must come out as 233, not as a
// negative char.
TEST(SymbolStatistics, EveryByteInOrderOfFirstOccurrence) {
  TTempDir dir;
  const std::string file = dir.Write("s", "ba\r\n\xE9\tb");
  TSymbolStatistics statistics;
  ASSERT_TRUE(statistics.Run(file));
  const std::vector<std::pair<int, std::uint32_t>> expected = {{98, 2}, {97, 1}, {13, 1}, {10, 1}, {233, 1}, {9, 1}};
  ASSERT_EQ(statistics.Records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(statistics.Records[i].Symbol, expected[i].first);
    EXPECT_EQ(statistics.Records[i].Frequency, expected[i].second);
  }
  EXPECT_EQ(statistics.FileNames, file);
}

TEST(SymbolStatistics, EscapedSymbols) {
  const std::vector<std::pair<std::uint8_t, std::string>> cases = {
      {'a', "a"}, {' ', " "}, {'~', "~"}, {'\\', "\\\\"}, {'\r', "\\r"}, {'\n', "\\n"},
      {'\t', "\\t"}, {0, "\\x00"}, {127, "\\x7F"}, {233, "\\xE9"}, {255, "\\xFF"}};
  // The cast prints the byte's number on failure, where a uint8_t would be streamed as a raw
  // character.
  for (const auto &[symbol, text] : cases)
    EXPECT_EQ(TSymbolStatistics::EscapedSymbol(symbol), text) << int(symbol);
}

} // namespace
