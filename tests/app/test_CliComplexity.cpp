// SPDX-License-Identifier: MIT
#include "CliRun.h"
#include "cli/CliCommands.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the built program with `args` and the environment prefix `env`.
TCliResult runCli(const std::vector<std::string> &args, const std::string &env = "") {
  return RunCli("complexity", args, env);
}

// The table starts with this line. The fifth of its six columns is the time taken, which
// rowsWithoutSeconds cuts out before rows are compared.
const std::string Header = "name\tlength\talphabet\tK\tseconds\tpath\n";

// Every row without its seconds column, which varies.
std::vector<std::string> rowsWithoutSeconds(const std::string &out) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < out.size()) {
    // A last line without a newline leaves end at npos. The count passed to substr is then huge
    // and gets clipped to the rest of the text, and start moves to out.size(), which ends the
    // loop. A final newline therefore adds no empty row.
    std::size_t end = out.find('\n', start);
    std::string line = out.substr(start, end - start);
    start = end == std::string::npos ? out.size() : end + 1;
    std::vector<std::string> cells;
    std::size_t from = 0;
    // Looping on the tab, not on the remaining text, keeps empty cells. A file without a K still
    // yields six cells, the fourth of them empty.
    for (;;) {
      std::size_t tab = line.find('\t', from);
      cells.push_back(line.substr(from, tab - from));
      if (tab == std::string::npos)
        break;
      from = tab + 1;
    }
    // Index 4 is the seconds cell. A row of another width stays whole, so that a change of the
    // columns shows up in the comparison.
    if (cells.size() == 6)
      cells.erase(cells.begin() + 4);
    std::string row;
    // For example, "abc", "9", "3", "8" and the path become "abc|9|3|8|path". An empty K leaves
    // two bars side by side, as in "one|1|1||path".
    for (std::size_t i = 0; i < cells.size(); ++i)
      row += (i ? "|" : "") + cells[i];
    rows.push_back(row);
  }
  return rows;
}

// Gives a string of 256 bytes, each value once and in rising order, with NUL as the first.
// Appending char by char keeps that NUL as content. The counter is an int because an 8-bit one
// could never reach 256 and the loop would not end.
std::string allBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b)
    bytes += static_cast<char>(b);
  return bytes;
}

// Empty and one-symbol files get a row with an empty K and still count as success. For the binary
// file the length shows what a charset drops: 256 bytes with none, 30 fewer with default, 32 fewer
// with control. In the corpus case the texts count into the length, 6 + 2 + 1 = 9, and the figures
// equal those of "abcabcabc".
TEST(CliComplexity, RowsForShortAndBinaryFiles) {
  TTempDir dir;
  const std::string empty = dir.Write("empty", ""), one = dir.Write("one", "a"),
                    abc = dir.Write("abc", "abcabcabc"), binary = dir.Write("bytes.bin", allBytes());
  struct TCase {
    std::vector<std::string> Args;
    std::vector<std::string> Rows;
  };
  const std::vector<TCase> cases = {
      {{empty, one, abc},
       {"name|length|alphabet|K|path", "empty|0|0||" + empty, "one|1|1||" + one, "abc|9|3|8|" + abc}},
      // Every distinct pair occurs once: no rule, one cost per symbol.
      {{"--charset", "none", binary}, {"name|length|alphabet|K|path", "bytes.bin|256|256|256|" + binary}},
      {{"--charset=default", binary}, {"name|length|alphabet|K|path", "bytes.bin|226|226|226|" + binary}},
      {{"--charset", "control", binary}, {"name|length|alphabet|K|path", "bytes.bin|224|224|224|" + binary}},
      {{"--corpus", dir.Write("c1", "ab"), "--corpus", dir.Write("c2", "c"), dir.Write("f", "abcabc")},
       {"name|length|alphabet|K|path", "f|9|3|8|" + dir.File("f")}},
  };
  // The last argument is a file path in each case, so it tells the failing case apart.
  for (const TCase &c : cases) {
    TCliResult result = runCli(c.Args);
    EXPECT_EQ(result.Status, 0) << c.Args.back();
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out.substr(0, Header.size()), Header);
    EXPECT_EQ(rowsWithoutSeconds(result.Out), c.Rows);
  }
}

TEST(CliComplexity, SecondsUseAPointInEveryLocale) {
  TTempDir dir;
  const std::string file = dir.Write("s", std::string(3000, 'a') + "bcbcbcxyzxyz");
  // The German locale writes a decimal comma, which a program that formats numbers by locale would
  // pass on.
  TCliResult result = runCli({file}, "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8");
  // The checks below cut the row out of the output, so a failed run has to end the test here.
  ASSERT_EQ(result.Status, 0) << result.Err;
  std::string row = result.Out.substr(Header.size());
  std::size_t k = row.find('\t', row.find('\t', row.find('\t') + 1) + 1);
  std::string seconds = row.substr(k + 1, row.find('\t', k + 1) - k - 1);
  EXPECT_FALSE(seconds.empty());
  EXPECT_EQ(seconds.find(','), std::string::npos) << seconds;
}

TEST(CliComplexity, UnreadableFilesAreNamedAndTheOthersProcessed) {
  TTempDir dir;
  const std::string abc = dir.Write("abc", "abcabcabc"), missing = dir.File("missing");
  // The readable file comes last, so its row proves that the run went on past the missing file and
  // the folder. The status is 1 although one file succeeded.
  TCliResult result = runCli({missing, dir.Path(), abc});
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find(missing), std::string::npos) << result.Err;
  EXPECT_NE(result.Err.find(dir.Path() + " is a folder"), std::string::npos) << result.Err;
  EXPECT_EQ(rowsWithoutSeconds(result.Out),
            (std::vector<std::string>{"name|length|alphabet|K|path", "abc|9|3|8|" + abc}));

  // Without the whole corpus every figure would be wrong: nothing is computed.
  result = runCli({"--corpus", missing, abc});
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find(missing), std::string::npos);
  // Not even the header is printed, unlike in the run above, where single input files failed.
  EXPECT_EQ(result.Out, "");
}

TEST(CliComplexity, Reports) {
  TTempDir dir;
  // The one-symbol file has no grammar. It is passed first, so the report below must still start
  // with the title and not with a section for it.
  const std::string abc = dir.Write("abc", "abcabcabc"), one = dir.Write("one", "a");
  TCliResult result = runCli({"--report", one, abc});
  ASSERT_EQ(result.Status, 0);
  // A search backwards from position 0 can match at the start alone, so this tests a prefix
  // without scanning the text.
  EXPECT_EQ(result.Out.rfind(std::string(60, '*') + "\r\nQuorvant 2.1 (Build 0.97)\r\n", 0), 0u);
  EXPECT_NE(result.Out.find("\r\nSequence File = " + abc + "\r\n"), std::string::npos);
  EXPECT_NE(result.Out.find("\r\nGrammatical Complexity = 8\r\n"), std::string::npos);
  EXPECT_NE(result.Out.find("\r\nGrammar Rules Found:\r\n[3]-->ab\r\n[4]-->[3]c\r\n\r\n\r\n"),
            std::string::npos);
  EXPECT_EQ(result.Out.find(one), std::string::npos) << "a file without grammar has no section";
  // The skipped file is named on the error stream, yet the status stays 0: having no grammar is
  // not a failure.
  EXPECT_NE(result.Err.find(one), std::string::npos);
  // Every line ends with CR LF.
  for (std::size_t i = 0; i < result.Out.size(); ++i) {
    // The test for i > 0 comes first, since a line feed at the very start has no character before
    // it to look at.
    if (result.Out[i] == '\n') {
      ASSERT_TRUE(i > 0 && result.Out[i - 1] == '\r') << i;
    }
  }

  // The sequence abcabcabc turns into [3]c[3]c[3]c and then into [4][4][4]. Each rule replaces
  // three pairs, hence the frequency 3 in both rows below.
  result = runCli({"--report", "--rule-frequency", "--steps", abc});
  ASSERT_EQ(result.Status, 0);
  EXPECT_NE(result.Out.find("Freq.\tRule\tExpands to\r\n3\t[3]-->ab\tab\r\n3\t[4]-->[3]c\tabc\r\n"),
            std::string::npos);
  const std::string steps = "\r\n\r\nStep by Step results: \r\nSTEP 1:\r\nSequence: abcabcabc\r\n";
  EXPECT_NE(result.Out.find(steps), std::string::npos);
  // The rule text has 16 characters and the two line ends have 4, which makes the 20 taken from
  // the end. The step listing must be the last thing in the output.
  EXPECT_EQ(result.Out.substr(result.Out.size() - 20), "Rule: [4]-->[3]c\r\n\r\n");
}

TEST(CliComplexity, HelpAndUsageErrors) {
  TCliResult help = runCli({"--help"});
  EXPECT_EQ(help.Status, 0);
  for (const char *option : {"--charset", "default", "control", "none", "--corpus", "--report",
                             "--rule-frequency", "--steps", "--help", "Exit status"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;

  TTempDir dir;
  const std::string file = dir.Write("f", "abab");
  // The cases are no file, an unknown charset, an option without its value, an unknown option, and
  // two options that need --report. Where a file is given it exists, so the status 2 can't come
  // from reading it.
  const std::vector<std::vector<std::string>> usage = {
      {},
      {"--charset", "latin", file},
      {"--charset"},
      {"--bogus", file},
      {"--steps", file},
      {"--rule-frequency", file},
  };
  for (const std::vector<std::string> &args : usage) {
    TCliResult result = runCli(args);
    // The first case has no arguments, so args[0] must not be touched for it.
    EXPECT_EQ(result.Status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("quorvant-cli complexity"), std::string::npos) << result.Err;
  }
}

// Both engines through the subcommand, run in this process.
TEST(CliComplexity, EngineChoice) {
  TTempDir dir;
  // The first line is the block xabcdyabcdz written twice, with abcd repeated inside it, so both
  // engines meet nested repeats as well as a line break.
  const std::string file = dir.Write("seq.txt", "xabcdyabcdzxabcdyabcdz\r\nmississippi");
  // Skips the header line and then three tabs, which leaves k at the start of the K cell. The cell
  // ends at the next tab.
  auto kColumn = [](const std::string &out) {
    std::size_t row = out.find('\n') + 1;
    std::size_t k = row;
    for (int tab = 0; tab < 3; ++tab)
      k = out.find('\t', k) + 1;
    return out.substr(k, out.find('\t', k) - k);
  };
  std::string K[2];
  int i = 0;
  for (const char *engine : {"fast", "reference"}) {
    // Google Test allows one capture of a stream at a time. Each round therefore starts its own
    // and ends it by fetching the text before the next engine runs.
    testing::internal::CaptureStdout();
    EXPECT_EQ(FindCliCommand("complexity")->Run({"--engine", engine, file}), ExitOk) << engine;
    K[i++] = kColumn(testing::internal::GetCapturedStdout());
  }
  EXPECT_EQ(K[0], K[1]);
  // Two empty cells would also be equal, so the comparison above needs a K that is really there.
  EXPECT_FALSE(K[0].empty());
  testing::internal::CaptureStderr();
  EXPECT_EQ(FindCliCommand("complexity")->Run({"--engine", "quick", file}), ExitUsage);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("unknown engine"), std::string::npos);
}

} // namespace
