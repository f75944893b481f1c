#include "CliRun.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(CliSurrogates, SeedMakesARunReproducible) {
  TTempDir dir;
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += "ACGT"[(i * i + i / 5) % 4];
  const std::string file = dir.Write("s", text);
  const TCliResult first = RunCli("surrogates", {"--seed", "42", "--count", "5", file});
  const TCliResult again = RunCli("surrogates", {"--seed", "42", "--count", "5", file});
  const TCliResult other = RunCli("surrogates", {"--seed", "43", "--count", "5", file});
  EXPECT_EQ(first.Status, 0) << first.Err;
  EXPECT_EQ(first.Out.substr(0, first.Out.find('\n') + 1), "name\tR\tCm\tC\tH\tlength\talphabet\tpath\tsd\tz\tp\n");
  EXPECT_EQ(first.Out, again.Out);
  EXPECT_NE(first.Out, other.Out);
}

TEST(CliSurrogates, RowsAndFailures) {
  TTempDir dir;
  const std::string same = dir.Write("same", "bbbb"), one = dir.Write("one", "b");
  const TCliResult run = RunCli("surrogates", {"--count", "3", same, one, dir.File("gone")});
  EXPECT_EQ(run.Status, 1);
  // One repeated symbol: every surrogate is the sequence itself, so no spread,
  // no z and p = 1. One symbol: no row.
  EXPECT_EQ(run.Out, "name\tR\tCm\tC\tH\tlength\talphabet\tpath\tsd\tz\tp\nsame\t0\t3\t3\t0\t4\t1\t" + same +
                         "\t0\t\t1\n");
  for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
           {"--count", "0", same}, {"--count", "1001", same}, {"--count", "x", same}, {"--seed", "-1", same}, {}})
    EXPECT_EQ(RunCli("surrogates", args).Status, 2);
}

} // namespace
