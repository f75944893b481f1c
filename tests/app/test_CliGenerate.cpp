// SPDX-License-Identifier: MIT
#include "CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs `quorvant-cli generate` with `args` and the environment prefix `env`.
TCliResult runGenerate(const std::vector<std::string> &args, const std::string &env = "") {
  return RunCli("generate", args, env);
}

// Splits text at CR LF and takes each pair as the end of a line, so "a\r\n\r\n" gives "a" and an
// empty line. The final line needs its CR LF too. A rest without one fails the test and is left
// out of the result.
std::vector<std::string> crlfLines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF";
    // Without this break, end + 2 would wrap around to 1 and the loop would go over the text
    // again.
    if (end == std::string::npos)
      break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(CliGenerate, SeedMakesTheSeriesReproducibleInEveryLocale) {
  TTempDir dir;
  std::string file = dir.File("g.txt");
  TCliResult first = runGenerate({"--source", "gaussian", "--seed", "42"});
  // This run also writes to a file, so comparing that file with the first output covers the locale
  // and the -o option together.
  TCliResult german = runGenerate({"--source", "gaussian", "--seed", "42", "-o", file},
                                  "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8");
  TCliResult other = runGenerate({"--source", "gaussian", "--seed", "43"});
  ASSERT_EQ(first.Status, 0) << first.Err;
  ASSERT_EQ(german.Status, 0) << german.Err;
  EXPECT_EQ(german.Out, "");
  EXPECT_EQ(TTempDir::Read(file), first.Out);
  EXPECT_NE(other.Out, first.Out);
  std::vector<std::string> lines = crlfLines(first.Out);
  // The length is not given, so 100 is the default.
  ASSERT_EQ(lines.size(), 100u);
  for (const std::string &line : lines)
    EXPECT_EQ(line.find(','), std::string::npos) << line;
  // Shows that the series has fractions at all; otherwise finding no comma would prove nothing.
  EXPECT_NE(first.Out.find('.'), std::string::npos);
}

TEST(CliGenerate, NumbersAreWrittenInTheGeneralFormat) {
  // The terms are sin(2 * pi * i / t) for i from 1. With t = 4 these are 1, 0 and -1, where the
  // middle one shows the rounding error of pi in a double. The expected text also fixes 15
  // significant digits and a capital E.
  TCliResult sine = runGenerate({"--source", "sine", "--t", "4", "--length", "3"});
  ASSERT_EQ(sine.Status, 0) << sine.Err;
  EXPECT_EQ(sine.Out, "1\r\n1.22464679914735E-16\r\n-1\r\n");
  // Without --t the first term is sin(2 * pi / 50) = 0.1253, so the default period is 50.
  TCliResult fifty = runGenerate({"--source", "sine", "--length", "3"});
  EXPECT_EQ(fifty.Out, "0.125333233564304\r\n0.248689887164855\r\n0.368124552684678\r\n");
}

TEST(CliGenerate, WrongValuesGiveTheDialogsMessagesAndStatus2) {
  // Several values sit on or just past a limit: 224 against 223, a p of exactly 1, an r of exactly
  // 0. A limit shifted by one or a strict comparison made loose would be noticed.
  const struct {
    std::vector<std::string> Args;
    std::string Message;
  } cases[] = {
      {{"--length", "1"}, "Sequence Length < 2"},
      {{"--output", "symbols-line", "--alphabet-size", "224"}, "Alphabet Size > 223"},
      {{"--output", "symbols-lines", "--alphabet-size", "1"}, "Alphabet Size < 2"},
      {{"--source", "logistic", "--r", "4.5"}, "Logistic R > 4"},
      {{"--source", "logistic", "--r", "0"}, "Logistic R <= 0"},
      {{"--source", "bernoulli", "--p", "1"}, "Bernoulli p >= 1"},
      {{"--source", "bernoulli", "--n", "-1"}, "Bernoulli n < 0"},
      {{"--length", "abc"}, "'abc' is not a valid integer value"},
      {{"--source", "logistic", "--r", "4,0"}, "'4,0' is not a valid floating point value"},
      {{"--source", "brown"}, "quorvant-cli generate: unknown source brown"},
      {{"--output", "symbols-line", "--alphabet-size", "4", "--alphabet", "01"},
       "quorvant-cli generate: alphabet 01 has fewer than 4 letters"},
      {{"--output", "symbols-line", "--alphabet", "XY"}, "quorvant-cli generate: unknown alphabet XY"},
      {{"--colour"}, "quorvant-cli generate: unknown option --colour"},
  };
  for (const auto &c : cases) {
    TCliResult result = runGenerate(c.Args);
    EXPECT_EQ(result.Status, 2) << c.Message;
    const std::string prefix = "quorvant-cli generate: ";
    // Messages in the table that already start with the program name are used as they are, and the
    // others get it put in front. "Alphabet Size < 2" is thus expected as "quorvant-cli generate:
    // Alphabet Size < 2".
    EXPECT_EQ(result.Err, (c.Message.rfind(prefix, 0) == 0 ? c.Message : prefix + c.Message) + "\n");
    EXPECT_EQ(result.Out, "");
  }
  // A parameter of a source not chosen is not checked.
  EXPECT_EQ(runGenerate({"--r", "9", "--alphabet-size", "0"}).Status, 0);
}

TEST(CliGenerate, AFailingSourceWritesNothing) {
  TTempDir dir;
  std::string file = dir.File("sine.txt");
  // A period of 0 passes the checks of the arguments and fails in the calculation, so the status
  // is 1 and not 2.
  TCliResult result = runGenerate({"--source", "sine", "--t", "0", "-o", file});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Err, "quorvant-cli generate: ERROR in SineWave algorithm\n");
  // The output file must not be created, not even empty, when the source fails.
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(CliGenerate, SymbolOutputs) {
  TCliResult lines = runGenerate(
      {"--source", "gaussian", "--output", "symbols-lines", "--alphabet-size", "4", "--seed", "1"});
  ASSERT_EQ(lines.Status, 0) << lines.Err;
  std::vector<std::string> rows = crlfLines(lines.Out);
  // 100 symbols with a line each, and one more CR LF at the end, which crlfLines returns as an
  // empty line.
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_EQ(rows.back(), "");
  // Leaves out that empty last line, which would otherwise count as a fifth letter.
  std::set<std::string> letters(rows.begin(), rows.end() - 1);
  // Comparing whole sets requires that each of the four letters occurs and that no other does.
  EXPECT_EQ(letters, (std::set<std::string>{"A", "C", "G", "T"}));

  // With 5000 symbols for 100 letters, each is expected about 50 times if they are evenly spread,
  // and the fixed seed keeps the result the same in each run.
  TCliResult printable = runGenerate({"--output", "symbols-line", "--alphabet", "printable",
                                      "--alphabet-size", "100", "--length", "5000", "--seed", "2"});
  ASSERT_EQ(printable.Status, 0) << printable.Err;
  std::vector<std::string> line = crlfLines(printable.Out);
  ASSERT_EQ(line.size(), 1u);
  // The codes go up to 132, which would be negative in a signed char and sort before 33.
  std::set<unsigned char> bytes(line[0].begin(), line[0].end());
  EXPECT_EQ(bytes.size(), 100u);
  EXPECT_EQ(*bytes.begin(), 33);
  // From 33 to 132 there are exactly 100 codes, so with 100 different bytes found the range has no
  // gaps.
  EXPECT_EQ(*bytes.rbegin(), 132);

  TCliResult debug = runGenerate(
      {"--output", "symbols-line", "--partition", "intervals", "--debug", "--length", "4", "--seed", "3"});
  std::vector<std::string> debugRows = crlfLines(debug.Out);
  // The title, 4 numbers, an empty line, the title and 3 bounds, an empty
  // line, the title and the symbols.
  ASSERT_EQ(debugRows.size(), 13u);
  EXPECT_EQ(debugRows[0], "Initial Sequence:");
  EXPECT_EQ(debugRows[5], "");
  EXPECT_EQ(debugRows[6], "Partitions:");
  // The bounds are numbered from 0. Four symbols need three of them, in rows 7 to 9.
  EXPECT_EQ(debugRows[7].substr(0, 3), "0: ");
  EXPECT_EQ(debugRows[11], "Partitioned sequence:");
  // One symbol for each of the four numbers, all on one line.
  EXPECT_EQ(debugRows[12].size(), 4u);
}

TEST(CliGenerate, HelpExplainsEveryOption) {
  TCliResult help = runGenerate({"--help"});
  EXPECT_EQ(help.Status, 0);
  for (const char *option : {"--source", "--length", "--n", "--p", "--r", "--t", "--output",
                             "--alphabet-size", "--alphabet", "--partition", "--debug", "--seed", "-o"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
}

} // namespace
