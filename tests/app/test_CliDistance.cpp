// SPDX-License-Identifier: MIT
#include "CliRun.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Runs the distance and surrogates subcommands of the built program on small files and checks
// their output, exit status and pictures. Each test owns a temporary folder, writes its inputs
// there and passes the paths to RunCli. Expected tables are compared as whole texts, so digits,
// tabs and the separator rows between blocks count too. Failure cases expect status 1 for files
// that can't be read or written and 2 for wrong usage.
TEST(CliDistance, TheKnownExample) {
  TTempDir dir;
  const std::string x = dir.Write("x", "abcd"), y = dir.Write("y", "abcabd");
  TCliResult run = RunCli("distance", {"--charset", "control", x, y});
  EXPECT_EQ(run.Status, 0) << run.Err;
  // The s block follows from the d block as 100 * (1 - d): 0.888888888888889 gives
  // 11.1111111111111 and 0.5 gives 50. The diagonal of d is not zero, since a file compared with
  // itself still has a cost.
  EXPECT_EQ(run.Out, "D(x,y)\tx\ty\n"
                     "x\t4\t8\n"
                     "y\t8\t4\n"
                     "\t\t\n"
                     "d(x,y)\tx\ty\n"
                     "x\t0.666666666666667\t0.888888888888889\n"
                     "y\t0.888888888888889\t0.5\n"
                     "\t\t\n"
                     "s(x,y)\tx\ty\n"
                     "x\t33.3333333333333\t11.1111111111111\n"
                     "y\t11.1111111111111\t50\n");

  // One matrix alone prints the same rows as in the full output, without the separator row after
  // it.
  const std::vector<std::pair<std::string, std::string>> blocks = {
      {"D", "D(x,y)\tx\ty\nx\t4\t8\ny\t8\t4\n"},
      {"d", "d(x,y)\tx\ty\nx\t0.666666666666667\t0.888888888888889\ny\t0.888888888888889\t0.5\n"},
      {"s", "s(x,y)\tx\ty\nx\t33.3333333333333\t11.1111111111111\ny\t11.1111111111111\t50\n"}};
  for (const auto &[matrix, text] : blocks) {
    run = RunCli("distance", {"--charset", "control", "--matrix", matrix, x, y});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, text) << matrix;
  }
}

TEST(CliDistance, CorpusJoinsEveryRun) {
  TTempDir dir;
  // With the corpus "abcd" after each file, x alone is x C and the pair y C x C.
  const std::string x = dir.Write("x", "ab"), y = dir.Write("y", "ba"), c = dir.Write("c", "abcd");
  const TCliResult with = RunCli("distance", {"--matrix", "D", "--corpus", c, x, y});
  const TCliResult without = RunCli("distance", {"--matrix", "D", x, y});
  EXPECT_EQ(with.Status, 0);
  EXPECT_NE(with.Out, without.Out);
}

TEST(CliDistance, Failures) {
  TTempDir dir;
  const std::string x = dir.Write("x", "abcd");
  struct TCase {
    std::vector<std::string> Args;
    int Status;
  };
  // The first two cases also name a readable file. No output is accepted for them either, so one
  // unreadable input stops the whole matrix.
  const std::vector<TCase> cases = {
      {{x, dir.File("gone")}, 1}, {{"--corpus", dir.File("gone"), x}, 1}, {{dir.Path()}, 1},
      {{"--matrix", "X", x}, 2},  {{"--charset", "latin", x}, 2},         {{}, 2},
      {{"--unknown", x}, 2},
  };
  for (const TCase &test : cases) {
    const TCliResult run = RunCli("distance", test.Args);
    EXPECT_EQ(run.Status, test.Status) << run.Err;
    EXPECT_TRUE(run.Out.empty());
    EXPECT_FALSE(run.Err.empty());
  }
  const TCliResult help = RunCli("distance", {"--help"});
  EXPECT_EQ(help.Status, 0);
  for (const char *option : {"--charset", "--corpus", "--matrix", "--help"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
}

// The pictures come as the name asks, beside the usual output, and a file
// that cannot be written is an error.
TEST(CliPictures, HeatMapAndHistogramFiles) {
  TTempDir dir;
  const std::string a = dir.Write("a", "ACGTACGTAAGGCCTT"), b = dir.Write("b", "ACGTTTGTAAGGCCAA"),
                    c = dir.Write("c", "GGGGCCCCAAAATTTT");
  const TCliResult distance = RunCli("distance", {"--heatmap", dir.File("heat.svg"), a, b, c});
  EXPECT_EQ(distance.Status, 0) << distance.Err;
  // The table still goes to standard output when a picture is asked for.
  EXPECT_EQ(distance.Out.rfind("D(x,y)", 0), 0u);
  EXPECT_NE(TTempDir::Read(dir.File("heat.svg")).find("<svg"), std::string::npos);
  const TCliResult surrogates = RunCli("surrogates", {"--count", "3", "--plot", dir.File("plot.png"), a, b});
  EXPECT_EQ(surrogates.Status, 0) << surrogates.Err;
  // A PNG file starts with the byte 0x89 followed by the letters PNG, so the comparison skips the
  // first byte.
  EXPECT_EQ(TTempDir::Read(dir.File("plot.png")).substr(1, 3), "PNG");
  // The folder "none" is never created, so the picture can't be opened for writing although the
  // inputs are fine.
  EXPECT_EQ(RunCli("distance", {"--heatmap", dir.File("none/heat.png"), a, b}).Status, 1);
  EXPECT_EQ(RunCli("surrogates", {"--plot", dir.File("none/plot.png"), a}).Status, 1);
}

} // namespace
