// SPDX-License-Identifier: MIT
// The K tables of sharded distance computations.

#include "RunTexts.h"

#include "analysis/ContentHash.h"
#include "analysis/DistanceRuns.h"
#include "analysis/KTable.h"

#include <gtest/gtest.h>

namespace {

// Checks how a distance computation is split over shards and put together again. Slice gives each
// shard a contiguous part of the run order, a table carries the results of one shard as text, and
// Merge accepts a set of tables just when they belong to one computation and cover each run once.
// The text and merge tests share shardTables, whose values follow from the run number so that a
// misplaced run is noticed.
TEST(KTable, SlicesCoverTheRunsInOrder) {
  for (std::size_t runs : {1u, 5u, 14u, 20300u})
    for (std::int32_t shards : {1, 2, 4, 7, 30}) {
      // Each slice must start where the one before ended; together with the end check after the
      // loop this rules out gaps and overlaps. With 30 shards and one run, 29 of the slices are
      // empty.
      std::size_t expect = 0;
      for (std::int32_t s = 1; s <= shards; ++s) {
        std::size_t first = 0, last = 0;
        TKTable::Slice(runs, s, shards, first, last);
        EXPECT_EQ(first, expect) << runs << " " << s << "/" << shards;
        // Integer division: 14 runs on 4 shards allow slices of at most 3 + 1 = 4.
        EXPECT_LE(last - first, runs / shards + 1);
        expect = last;
      }
      EXPECT_EQ(expect, runs);
    }
  struct TShardCase {
    const char *Text;
    bool Valid;
    // Compared for valid texts alone; the zeros of the refused ones are not read.
    std::int32_t Shard, Shards;
  };
  for (const TShardCase &c : std::vector<TShardCase>{{"1/4", true, 1, 4},
                                                     {"4/4", true, 4, 4},
                                                     {"1/1", true, 1, 1},
                                                     {"0/4", false, 0, 0},
                                                     {"5/4", false, 0, 0},
                                                     {"-1/4", false, 0, 0},
                                                     {"1/0", false, 0, 0},
                                                     {"1", false, 0, 0},
                                                     {"a/b", false, 0, 0},
                                                     {"1/4/2", false, 0, 0},
                                                     {" 1/4", false, 0, 0}}) {
    std::int32_t shard = 0, shards = 0;
    EXPECT_EQ(TKTable::ParseShard(c.Text, shard, shards), c.Valid) << c.Text;
    if (c.Valid) {
      EXPECT_EQ(shard, c.Shard);
      EXPECT_EQ(shards, c.Shards);
    }
  }
}

// Three runs' tables of a computation of 3 sequences (9 runs).
std::vector<TKTable> shardTables(const std::vector<std::string> &names, std::int32_t shards) {
  std::vector<TKTable> tables;
  const std::vector<TRecDistanceRun> runs = TDistanceRuns::RunOrder(static_cast<std::int32_t>(names.size()));
  for (std::int32_t s = 1; s <= shards; ++s) {
    TKTable table;
    table.Reading = "charset=default";
    table.Files = names;
    // The names double as contents, so different names give different hashes.
    for (std::size_t i = 0; i < names.size(); ++i)
      table.FileHashes.push_back(TContentHash::Of(names[i]));
    table.CorpusHash = TContentHash::Of("");
    table.Shard = s;
    table.Shards = shards;
    std::size_t first = 0, last = 0;
    TKTable::Slice(runs.size(), s, shards, first, last);
    for (std::size_t r = first; r < last; ++r) {
      TRecDistanceRun run = runs[r];
      // Run 4, for instance, gets K 40 and length 5; run 2 is the one without a grammar.
      run.Value = {r != 2, r * 10, static_cast<std::uint32_t>(r + 1)};
      table.Runs.push_back(run);
    }
    tables.push_back(table);
  }
  return tables;
}

TEST(KTable, TextReadsBackAndDamageIsRefused) {
  // A tab inside a name is the hard case, since tabs also separate the fields of the text.
  const std::vector<TKTable> tables = shardTables({"/data/x.txt", "/data/a b\tc.txt", "y"}, 2);
  for (const TKTable &table : tables) {
    TKTable read;
    std::string error;
    ASSERT_TRUE(read.Parse(table.Text(), error)) << error;
    EXPECT_EQ(read.Text(), table.Text());
    EXPECT_EQ(read.Files, table.Files);
  }
  const std::string text = tables[0].Text();
  // Each entry breaks one rule and names the part of the message that tells it. Cutting at the
  // last "single" leaves whole lines, so the table ends too early, whereas four bytes less leave a
  // broken line. Index 7 lies outside the three sequences.
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"", "is not a K table"},
      {text.substr(0, text.size() - 4), "is cut off"},
      {text.substr(0, text.rfind("single")), "ends after"},
      {replaced(text, "single\t1\t1\t", "single\t1\t0\t"), "is not a run"},
      {replaced(text, "single\t1\t1\t", "single\t7\t7\t"), "is not a run"},
      {replaced(text, "\t" + tables[0].FileHashes[1], "\t" + tables[0].FileHashes[0]),
       "not those of its files"},
      {replaced(text, "shard\t1\t2", "shard\t3\t2"), "no shard 3 of 2"},
      {text + "single\t0\t0\n", "lines after its runs"},
  };
  for (const auto &[bytes, message] : damaged) {
    TKTable read;
    std::string error;
    EXPECT_FALSE(read.Parse(bytes, error));
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

TEST(KTable, MergeRefusesMissingDuplicatedAndForeignRuns) {
  const std::vector<std::string> files = {"x", "y", "z"};
  const std::vector<TKTable> tables = shardTables(files, 4);
  const std::vector<std::string> names = {"k1", "k2", "k3", "k4"};
  std::vector<TRecDistanceRun> runs;
  std::string error;
  // The tables come in shuffled, with the names in the same order, and the runs must still come
  // out in run order.
  ASSERT_TRUE(
      TKTable::Merge({tables[2], tables[0], tables[3], tables[1]}, {"k3", "k1", "k4", "k2"}, runs, error))
      << error;
  ASSERT_EQ(runs.size(), 9u);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    EXPECT_EQ(runs[r].Value.K, r * 10);
    EXPECT_EQ(runs[r].Value.HasGrammar, r != 2);
  }

  // Names[i] labels Tables[i] in messages, and each text in Said must occur in the error.
  struct TMergeCase {
    const char *Name;
    std::vector<TKTable> Tables;
    std::vector<std::string> Names;
    std::vector<std::string> Said;
  };
  // Four copies of the last shard's table, each altered in one respect, so the refusal can have no
  // other cause.
  TKTable otherCharset = tables[3], otherFiles = tables[3], otherContent = tables[3], otherShards = tables[3];
  otherCharset.Reading = "charset=control";
  otherFiles.Files[2] = "w";
  otherContent.FileHashes[0] = TContentHash::Of("changed");
  otherShards.Shards = 5;
  const std::vector<TMergeCase> cases = {
      {"missing",
       {tables[0], tables[1], tables[3]},
       {"k1", "k2", "k4"},
       {"runs are missing: pair 1+0, pair 2+0", "no table of shard 3/4"}},
      {"duplicated",
       {tables[0], tables[1], tables[1], tables[2], tables[3]},
       {"k1", "k2", "again", "k3", "k4"},
       {"shard 2/4 is given twice: k2 and again", "run single 2 is in both k2 and again"}},
      {"charset",
       {tables[0], tables[1], tables[2], otherCharset},
       names,
       {"k4 belongs to another computation than k1: reading \"charset=control\""}},
      {"files", {tables[0], tables[1], tables[2], otherFiles}, names, {"k4 belongs", "other sequence files"}},
      {"contents", {tables[0], tables[1], tables[2], otherContent}, names, {"k4 belongs", "other contents"}},
      {"shards",
       {tables[0], tables[1], tables[2], otherShards},
       names,
       {"k4 belongs", "5 shards instead of 4"}},
      {"none", {}, {}, {"no K table"}},
  };
  for (const TMergeCase &c : cases) {
    // Emptied so that a message of the case before cannot satisfy this one.
    error.clear();
    EXPECT_FALSE(TKTable::Merge(c.Tables, c.Names, runs, error)) << c.Name;
    for (const std::string &said : c.Said)
      EXPECT_NE(error.find(said), std::string::npos) << c.Name << ": " << error;
  }
}

} // namespace
