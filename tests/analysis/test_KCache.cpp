// SPDX-License-Identifier: MIT
// The K cache of the distance computation.

#include "RunTexts.h"

#include "analysis/AlgorithmicDistanceCalc.h"
#include "analysis/ContentHash.h"
#include "analysis/KCache.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Checks the K cache alone and then under the distance computation. The cache maps a key made from
// the content hash to one small file, and Find also compares the length, so an entry that does not
// fit or cannot be read in full counts as a miss. The second test counts engine runs to show which
// results came from the cache.
TEST(KCache, StoresFindsAndIgnoresDamagedEntries) {
  TTempDir dir;
  TKCache cache(dir.File("cache"));
  const std::string key = TKCache::Key(TContentHash::Of("abab"));
  TRecKValue value;
  EXPECT_FALSE(cache.Find(key, 4, value));
  ASSERT_TRUE(cache.Store(key, {true, 7, 4}));
  ASSERT_TRUE(cache.Find(key, 4, value));
  EXPECT_TRUE(value.HasGrammar);
  EXPECT_EQ(value.K, 7u);
  EXPECT_EQ(value.Length, 4u);
  EXPECT_FALSE(cache.Find(key, 5, value)); // another length: not this input

  const std::string noGrammar = TKCache::Key(TContentHash::Of("a"));
  ASSERT_TRUE(cache.Store(noGrammar, {false, 0, 1}));
  ASSERT_TRUE(cache.Find(noGrammar, 1, value));
  EXPECT_FALSE(value.HasGrammar);

  // The files of the folder are the entries alone: no temporary file stays.
  std::size_t files = 0;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(dir.File("cache")))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 2u);

  // Entries lie in a subfolder named after the first two characters of their key.
  const std::string entryFile = dir.File("cache") + "/" + key.substr(0, 2) + "/" + key;
  const std::string good = TTempDir::Read(entryFile);
  // Each text spoils one thing: the end, the form of the number ("8x", "07"), the key, the size of
  // the length field or the whole. All must read as a miss.
  const std::vector<std::string> damaged = {
      "",
      good.substr(0, good.size() - 1), // cut off
      good.substr(0, good.size() - 3),
      replaced(good, "\t7\t", "\t8x\t"),
      replaced(good, key, TKCache::Key("other")),
      good + "more",
      replaced(good, "\t7\t", "\t07\t"),
      replaced(good, "\t4\n", "\t99999999999999999999\n"),
      "\x01\x02garbage",
  };
  for (const std::string &bytes : damaged) {
    std::ofstream(entryFile, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(cache.Find(key, 4, value)) << bytes;
  }
  // A damaged entry is no obstacle: storing again replaces it.
  ASSERT_TRUE(cache.Store(key, {true, 7, 4}));
  EXPECT_TRUE(cache.Find(key, 4, value));

  // No folder can be created under /proc, so Store returns false and counts the failure.
  TKCache unwritable("/proc/quorvant-no-cache");
  EXPECT_FALSE(unwritable.Store(key, {true, 7, 4}));
  EXPECT_EQ(unwritable.StoreFailures, 1u);
}

// Counts of engine runs: a second computation of the same matrix runs no
// engine, one sequence more runs N + 2, and the figures stay the same.
TEST(KCache, SecondRunFromTheCacheAndNPlusTwoForAnAddedSequence) {
  TTempDir dir;
  std::vector<std::string> files;
  for (int i = 0; i < 5; ++i)
    files.push_back(dir.Write("f" + std::to_string(i), dnaText(40 + i, 200)));
  TKCache cache(dir.File("cache"));
  TProgress quiet;
  TRecAnalysisTexts texts;
  texts.DateText = "DATE";

  const std::vector<std::string> first(files.begin(), files.begin() + 4);
  TAlgorithmicDistance uncached, cold, warm, added, addedUncached;
  ASSERT_TRUE(uncached.Compute(first, {}, defaultSet(), quiet, texts));
  cold.Cache = &cache;
  ASSERT_TRUE(cold.Compute(first, {}, defaultSet(), quiet, texts));
  // Four single runs and 4 * 5 / 2 = 10 pairs, each sequence with itself included.
  EXPECT_EQ(cold.EngineRuns, 14u);
  EXPECT_EQ(cold.Report, uncached.Report);

  warm.Cache = &cache;
  warm.Threads = 3;
  ASSERT_TRUE(warm.Compute(first, {}, defaultSet(), quiet, texts));
  EXPECT_EQ(warm.EngineRuns, 0u);
  EXPECT_EQ(warm.CacheHits, 14u);
  EXPECT_EQ(warm.Report, uncached.Report);

  added.Cache = &cache;
  ASSERT_TRUE(added.Compute(files, {}, defaultSet(), quiet, texts));
  // The fifth sequence brings one single run and five pairs, with the four others and itself.
  EXPECT_EQ(added.EngineRuns, 4u + 2u);
  ASSERT_TRUE(addedUncached.Compute(files, {}, defaultSet(), quiet, texts));
  EXPECT_EQ(added.Report, addedUncached.Report);

  // Another character set gives other inputs: no entry fits them.
  TAlgorithmicDistance other;
  other.Cache = &cache;
  // With the default set the line breaks are symbols; without control codes the inputs become
  // "abab" and "baba". Two sequences need 2 + 3 = 5 runs each time.
  const std::vector<std::string> crlf = {dir.Write("w", "ab\r\nab\r\n"), dir.Write("v", "ba\r\nba")};
  ASSERT_TRUE(other.Compute(crlf, {}, defaultSet(), quiet, texts));
  EXPECT_EQ(other.EngineRuns, 5u);
  other.EngineRuns = 0;
  ASSERT_TRUE(other.Compute(crlf, {}, ExcludedBytes(TCharacterSet::Control), quiet, texts));
  EXPECT_EQ(other.EngineRuns, 5u);
}

} // namespace
