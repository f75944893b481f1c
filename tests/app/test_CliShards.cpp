// SPDX-License-Identifier: MIT
// quorvant-cli distance across processes: shards run by GNU parallel, their
// merge, the K cache, and the thread count of distance and surrogates.

#include "CliRun.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

namespace {

// A linear congruential generator in wrapping unsigned arithmetic, so one seed and length give the
// same text in every run and on every platform. The tests depend on that when they compare the
// output of separate processes.
std::string dnaText(std::uint32_t seed, int length) {
  std::string text;
  std::uint32_t state = seed;
  while (static_cast<int>(text.size()) < length) {
    state = state * 1103515245u + 12345u;
    const std::uint32_t r = (state >> 16) & 0x7FFF;
    // One draw in five repeats an earlier passage, which gives the text structure to find. As r is
    // then a multiple of 5, r % 15 is 0, 5 or 10 and the passage has 5, 10 or 15 symbols. The
    // start lies at least 21 symbols before the end, so no passage is cut short, and the size test
    // keeps the unsigned subtraction from wrapping.
    if (text.size() > 40 && r % 5 == 0)
      text += text.substr(r % (text.size() - 20), 5 + r % 15);
    else
      text += "ACGT"[r % 4];
  }
  // The last passage may run past the wanted length.
  text.resize(length);
  return text;
}

struct TFixture {
  // Declared first, because the constructor writes the other members' files into it.
  TTempDir Dir;
  std::vector<std::string> Files;
  std::string Corpus;
  explicit TFixture(int n) {
    for (int i = 0; i < n; ++i)
      Files.push_back(Dir.Write("seq" + std::to_string(i) + ".txt", dnaText(11 + i, 300 + 40 * i) + "\r\n"));
    Corpus = Dir.Write("corpus.txt", "ACGTACGTTTGA\n");
  }
  // Reads Files at the time of the call, so a file pushed later is part of the next command line.
  // The "--" ends the options; whatever follows is taken as a file name.
  std::vector<std::string> with(std::vector<std::string> options) const {
    options.push_back("--");
    options.insert(options.end(), Files.begin(), Files.end());
    return options;
  }
};

TEST(CliShards, FourShardsByGnuParallelMergeToTheUnshardedOutput) {
  TFixture f(6);
  const TCliResult whole = RunCli("distance", f.with({"--corpus", f.Corpus, "--threads", "1"}));
  ASSERT_EQ(whole.Status, 0) << whole.Err;

  // GNU parallel puts each value after ":::" in place of {}, so job 3 gets --shard 3/4 and writes
  // k3.tsv. With --halt now,fail=1 the first failing job stops the others and makes parallel
  // itself fail, which the status check below relies on.
  std::string line = "parallel --halt now,fail=1 " + ShellQuoted(QUORVANT_CLI) + " distance --corpus " +
                     ShellQuoted(f.Corpus) + " --shard {}/4 --threads 2 --output " +
                     ShellQuoted(f.Dir.File("k{}.tsv")) + " --";
  for (const std::string &file : f.Files)
    line += " " + ShellQuoted(file);
  line += " ::: 1 2 3 4 2>" + ShellQuoted(f.Dir.File("parallel.err"));
  // system returns a wait status, not an exit code, hence the two macros.
  const int raw = std::system(line.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << TTempDir::Read(f.Dir.File("parallel.err"));

  const std::string k1 = f.Dir.File("k1.tsv"), k2 = f.Dir.File("k2.tsv"), k3 = f.Dir.File("k3.tsv"),
                    k4 = f.Dir.File("k4.tsv");
  // Any order of the tables gives the same bytes.
  const TCliResult merged = RunCli("distance", {"--merge", k3, k1, k4, k2});
  ASSERT_EQ(merged.Status, 0) << merged.Err;
  EXPECT_EQ(merged.Out, whole.Out);
  const TCliResult block = RunCli("distance", {"--merge", "--matrix", "d", k1, k2, k3, k4});
  const TCliResult wholeBlock = RunCli("distance", f.with({"--corpus", f.Corpus, "--matrix", "d"}));
  EXPECT_EQ(block.Out, wholeBlock.Out);
  EXPECT_FALSE(block.Out.empty());

  struct TRefusal {
    const char *Name;
    std::vector<std::string> Tables;
    std::vector<std::string> Said;
  };
  // In the second case all four shards are present, so the repetition alone must cause the
  // refusal.
  const std::vector<TRefusal> refusals = {
      {"missing", {k1, k2, k4}, {"runs are missing", "no table of shard 3/4"}},
      {"duplicated", {k1, k2, k2, k3, k4}, {"shard 2/4 is given twice: " + k2 + " and " + k2}},
  };
  for (const TRefusal &r : refusals) {
    std::vector<std::string> args = {"--merge"};
    args.insert(args.end(), r.Tables.begin(), r.Tables.end());
    const TCliResult run = RunCli("distance", args);
    EXPECT_EQ(run.Status, 1) << r.Name;
    EXPECT_EQ(run.Out, "") << r.Name;
    for (const std::string &said : r.Said)
      EXPECT_NE(run.Err.find(said), std::string::npos) << r.Name << ": " << run.Err;
  }

  // A shard of another corpus is foreign to the others.
  const TCliResult foreign =
      RunCli("distance", f.with({"--shard", "3/4", "--output", f.Dir.File("other.tsv")}));
  ASSERT_EQ(foreign.Status, 0) << foreign.Err;
  // The foreign table takes the place of k3, so the shard numbers are complete and only the corpus
  // differs.
  const TCliResult mixed = RunCli("distance", {"--merge", k1, k2, f.Dir.File("other.tsv"), k4});
  EXPECT_EQ(mixed.Status, 1);
  EXPECT_NE(mixed.Err.find(f.Dir.File("other.tsv") + " belongs to another computation than " + k1 +
                           ": another corpus"),
            std::string::npos)
      << mixed.Err;
}

TEST(CliShards, CacheSparesTheRunsItHolds) {
  TFixture f(4);
  const std::string cache = f.Dir.File("cache");
  // The run counts in this test fit n(n + 3) / 2 for n files: 14 for four, 20 for five. Shard 2/2
  // therefore needs 7, and the added file costs 20 - 14 = 6 new runs.
  const TCliResult cold = RunCli("distance", f.with({"--cache", cache, "--stats"}));
  ASSERT_EQ(cold.Status, 0) << cold.Err;
  EXPECT_EQ(cold.Err, "engine runs: 14; from the cache: 0\n");
  // Shards read the same cache: the whole computation is there already.
  const TCliResult shard = RunCli("distance", f.with({"--cache", cache, "--stats", "--shard", "2/2"}));
  EXPECT_EQ(shard.Err, "engine runs: 0; from the cache: 7\n");
  const TCliResult warm = RunCli("distance", f.with({"--cache", cache, "--stats", "--threads", "3"}));
  EXPECT_EQ(warm.Err, "engine runs: 0; from the cache: 14\n");
  EXPECT_EQ(warm.Out, cold.Out);
  f.Files.push_back(f.Dir.Write("added.txt", dnaText(99, 280)));
  const TCliResult added = RunCli("distance", f.with({"--cache", cache, "--stats"}));
  EXPECT_EQ(added.Err, "engine runs: 6; from the cache: 14\n");
  // An uncached run is the reference, so a wrong figure taken from the cache would show.
  EXPECT_EQ(added.Out, RunCli("distance", f.with({})).Out);
}

TEST(CliShards, ThreadCountChangesNoFigure) {
  TFixture f(5);
  const TCliResult one = RunCli("distance", f.with({"--threads", "1"}));
  const TCliResult many = RunCli("distance", f.with({"--threads", "7"}));
  const TCliResult all = RunCli("distance", f.with({}));
  ASSERT_EQ(one.Status, 0) << one.Err;
  EXPECT_EQ(many.Out, one.Out);
  EXPECT_EQ(all.Out, one.Out);

  // The seed is fixed because the surrogates are random; without it two runs could differ for
  // reasons other than their threads.
  const TCliResult s1 = RunCli("surrogates", f.with({"--seed", "5", "--count", "9", "--threads", "1"}));
  const TCliResult s8 = RunCli("surrogates", f.with({"--seed", "5", "--count", "9", "--threads", "8"}));
  ASSERT_EQ(s1.Status, 0) << s1.Err;
  EXPECT_EQ(s8.Out, s1.Out);
}

TEST(CliShards, UsageErrors) {
  TFixture f(2);
  // Status 2 means that the command line itself is refused, and nothing may reach standard output.
  // Here that covers a shard number above the shard count, a matrix asked of a single shard, and a
  // merge that is given a corpus or no table.
  const std::vector<std::vector<std::string>> cases = {
      f.with({"--threads", "0"}),
      f.with({"--threads", "x"}),
      f.with({"--shard", "5/4"}),
      f.with({"--shard", "1/4", "--matrix", "D"}),
      {"--merge", "--corpus", f.Corpus, f.Files[0]},
      {"--merge"},
  };
  for (const std::vector<std::string> &args : cases) {
    const TCliResult run = RunCli("distance", args);
    EXPECT_EQ(run.Status, 2) << args[0] << " " << args[1];
    EXPECT_EQ(run.Out, "");
  }
  EXPECT_EQ(RunCli("surrogates", f.with({"--threads", "-2"})).Status, 2);
  // These arguments are well formed and only the file's content is wrong, so the status is 1, not
  // 2.
  const TCliResult notATable = RunCli("distance", {"--merge", f.Files[0]});
  EXPECT_EQ(notATable.Status, 1);
  EXPECT_NE(notATable.Err.find(f.Files[0] + " is not a K table"), std::string::npos) << notATable.Err;
  // A device is not read: it would never end.
  const TCliResult device = RunCli("distance", {"--merge", "/dev/zero"});
  EXPECT_EQ(device.Status, 1);
  EXPECT_NE(device.Err.find("cannot read the K table /dev/zero"), std::string::npos) << device.Err;
}

} // namespace
