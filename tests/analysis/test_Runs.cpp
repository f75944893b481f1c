// The runs of the distance and surrogate computations on worker threads, the
// K cache and the K tables of sharded distance computations.

#include "ReferenceK.h"

#include "analysis/AlgorithmicDistanceCalc.h"
#include "analysis/ContentHash.h"
#include "analysis/DistanceRuns.h"
#include "analysis/KCache.h"
#include "analysis/KTable.h"
#include "analysis/RunPool.h"
#include "analysis/SurrogateStatistics.h"
#include "core/Random.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

// `text` with the first `from` replaced by `to`.
std::string replaced(std::string text, const std::string &from, const std::string &to) {
  // Without a match the text comes back unchanged. The damage cases below rely on this: an entry
  // whose pattern no longer occurs stays valid, is accepted and so fails its test instead of
  // passing unnoticed.
  const std::size_t at = text.find(from);
  if (at != std::string::npos)
    text.replace(at, from.size(), to);
  return text;
}

// Keeps CR and LF in the sequences, which the last part of the cache test depends on.
TByteSet defaultSet() { return ExcludedBytes(TCharacterSet::ControlExceptCrLf); }

// Texts with repeats, so that both phases of the engine work.
std::string dnaText(std::uint32_t seed, int length) {
  std::string text;
  // A fixed generator with unsigned wrap-around, so a seed gives the same text on every platform
  // and independently of RandSeed.
  std::uint32_t state = seed;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    // The upper bits are used, as the low bits of such a generator repeat after short periods.
    return (state >> 16) & 0x7FFF;
  };
  while (static_cast<int>(text.size()) < length) {
    // From 41 symbols on, about one step in five copies 5 to 19 symbols from earlier text. As from
    // is below size - 20, the copy is never shortened by the end of the text.
    if (text.size() > 40 && next() % 5 == 0) {
      const std::size_t from = next() % (text.size() - 20);
      text += text.substr(from, 5 + next() % 15);
    } else
      text += "ACGT"[next() % 4];
  }
  // The last copy may overshoot, so the surplus is cut off and the length is exact.
  text.resize(length);
  return text;
}

// One pair of pool size and number of items, the parameter of the test below.
struct TPoolCase {
  int Threads;
  std::size_t Count;
};

class RunPool : public ::testing::TestWithParam<TPoolCase> {};

TEST_P(RunPool, EveryItemPreparedInOrderWorkedAndFinishedOnce) {
  const TPoolCase test = GetParam();
  TRunPool pool(test.Threads);
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::size_t> prepared;
  // One counter per item, sized here for good since atomics cannot be moved; workers increment
  // them without any lock.
  std::vector<std::atomic<int>> worked(test.Count);
  std::vector<int> finished(test.Count, 0);
  std::atomic<bool> badWorker{false}, workOnCaller{false};
  // A plain bool suffices, because only Prepare and Finished write it and both are expected on
  // this thread.
  bool hookOffCaller = false;
  TRunPool::THooks hooks;
  hooks.Prepare = [&](std::size_t item) {
    hookOffCaller |= std::this_thread::get_id() != caller;
    prepared.push_back(item);
  };
  hooks.Work = [&](std::size_t item, int worker) {
    // A worker number has to be usable as an index into per-worker data, so it is checked against
    // the pool's real size, also when 0 threads were requested.
    if (worker < 0 || worker >= pool.Threads())
      badWorker = true;
    if (std::this_thread::get_id() == caller)
      workOnCaller = true;
    ++worked[item];
  };
  hooks.Finished = [&](std::size_t item) {
    hookOffCaller |= std::this_thread::get_id() != caller;
    ++finished[item];
    return true;
  };
  EXPECT_TRUE(pool.Run(test.Count, hooks));
  std::vector<std::size_t> order(test.Count);
  for (std::size_t i = 0; i < test.Count; ++i)
    order[i] = i;
  // Comparing with 0, 1, 2 and so on proves both the order and that no item was prepared twice or
  // left out.
  EXPECT_EQ(prepared, order);
  for (std::size_t i = 0; i < test.Count; ++i) {
    EXPECT_EQ(worked[i], 1) << i;
    EXPECT_EQ(finished[i], 1) << i;
  }
  EXPECT_FALSE(badWorker);
  EXPECT_FALSE(workOnCaller);
  EXPECT_FALSE(hookOffCaller);
}

// With no items Run still has to return true; with 3 threads and 1 item two workers find nothing
// to do.
INSTANTIATE_TEST_SUITE_P(Sizes, RunPool,
                         ::testing::Values(TPoolCase{1, 0}, TPoolCase{1, 7}, TPoolCase{3, 1}, TPoolCase{4, 500},
                                           TPoolCase{0, 64}));

TEST(RunPoolStop, StopsAfterTheItemsUnderWayAndRethrowsFailures) {
  TRunPool pool(4);
  std::atomic<int> worked{0};
  int finished = 0;
  std::size_t prepared = 0;
  TRunPool::THooks hooks;
  hooks.Prepare = [&](std::size_t) { ++prepared; };
  hooks.Work = [&](std::size_t, int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ++worked;
  };
  // Returns true for the first two items and false from the third on. Items that are already being
  // worked on are still reported, so finished usually ends a little above 3.
  hooks.Finished = [&](std::size_t) { return ++finished < 3; };
  EXPECT_FALSE(pool.Run(1000, hooks));
  // Every item that started was finished and reported; few started at all.
  EXPECT_EQ(finished, worked.load());
  // The bound is loose on purpose: 3 reported items plus those in the hands of 4 workers stay well
  // below 20, while a pool that ignored the stop would reach 1000.
  EXPECT_LT(worked.load(), 20);
  EXPECT_GE(prepared, static_cast<std::size_t>(worked.load()));

  // A message raised on a worker reaches the interface on the calling
  // thread, which is the program's interface again afterwards.
  {
    // Created first so that there is an outer interface which must stay untouched when the inner
    // one, where, takes its place.
    TScriptedUserInterface ui;
    std::thread::id shownOn;
    struct TWhere : TScriptedUserInterface {
      std::thread::id *Where;
      void ShowMessage(const std::string &text) override {
        *Where = std::this_thread::get_id();
        TScriptedUserInterface::ShowMessage(text);
      }
    } where;
    where.Where = &shownOn;
    // Prepare stays unset in these hooks, which the pool accepts.
    TRunPool::THooks raise;
    raise.Work = [](std::size_t item, int) { UI().ShowMessage("too long " + std::to_string(item)); };
    raise.Finished = [](std::size_t) { return true; };
    ASSERT_TRUE(TRunPool(2).Run(1, raise));
    EXPECT_EQ(where.Messages(), std::vector<std::string>{"too long 0"});
    // The id was stored when the message was shown, so this tells delivery on the calling thread
    // from a direct call on the worker.
    EXPECT_EQ(shownOn, std::this_thread::get_id());
    EXPECT_EQ(&UI(), &where);
    EXPECT_TRUE(ui.Messages().empty());
  }

  hooks.Prepare = nullptr;
  hooks.Work = [&](std::size_t item, int) {
    if (item == 5)
      throw std::runtime_error("engine failed");
  };
  hooks.Finished = [](std::size_t) { return true; };
  // The exception is thrown on a worker but has to surface from Run on this thread, with the same
  // type.
  EXPECT_THROW(pool.Run(50, hooks), std::runtime_error);

  // A hook of the calling thread that throws ends the workers first.
  hooks.Work = [](std::size_t, int) {};
  hooks.Prepare = [](std::size_t item) {
    if (item == 9)
      throw std::bad_alloc();
  };
  // Item 9 fails on the calling thread while workers may be busy with earlier items. Leaving Run
  // before they end would let them use hooks that are gone.
  EXPECT_THROW(pool.Run(50, hooks), std::bad_alloc);
}

// Pools run from two threads at once (as two Python threads may run two
// distances), the first started ending first: each delivers its workers'
// messages on its own calling thread, and the program's interface stays.
TEST(RunPoolStop, PoolsOnTwoThreadsKeepTheirOwnMessages) {
  struct TRecorder : TScriptedUserInterface {
    // The two pools deliver on two different threads, so Shown needs the lock while they run.
    std::mutex Mutex;
    std::vector<std::pair<std::string, std::thread::id>> Shown;
    void ShowMessage(const std::string &text) override {
      std::lock_guard lock(Mutex);
      Shown.emplace_back(text, std::this_thread::get_id());
    }
  } recorder;
  std::latch secondStarted(1), firstEnded(1);
  std::thread::id firstCaller, secondCaller;
  // Runs a single item on a single worker and blocks until it is finished, which is why the hook
  // may hold work by reference.
  auto pool = [](std::function<void()> work) {
    TRunPool::THooks hooks;
    hooks.Work = [&](std::size_t, int) { work(); };
    hooks.Finished = [](std::size_t) { return true; };
    TRunPool(1).Run(1, hooks);
  };
  std::thread first([&] {
    firstCaller = std::this_thread::get_id();
    pool([&] {
      // Held until the second pool's worker runs, so both pools are active when this message is
      // raised.
      secondStarted.wait();
      UI().ShowMessage("first");
    });
    firstEnded.count_down();
  });
  std::thread second([&] {
    secondCaller = std::this_thread::get_id();
    pool([&] {
      secondStarted.count_down();
      // By now the first pool has returned and has undone whatever it set up for its messages; the
      // second pool's own delivery must survive that.
      firstEnded.wait();
      UI().ShowMessage("second");
    });
  });
  first.join();
  second.join();
  // Were each pool simply to restore the interface it found at its start, ending in this order
  // could leave the wrong one in place.
  EXPECT_EQ(&UI(), &recorder);
  using TShown = std::vector<std::pair<std::string, std::thread::id>>;
  // The joins above make the ids and the list visible here. Each message is paired with the thread
  // that called Run, not with the worker that raised it.
  EXPECT_EQ(recorder.Shown, (TShown{{"first", firstCaller}, {"second", secondCaller}}));
}

// The distance on every core gives the numbers and the report of a run of one
// engine after the other, and those numbers are the reference engine's.
TEST(DistanceRuns, AllCoresGiveTheSequentialResultsAndReport) {
  TTempDir dir;
  std::vector<std::string> files, texts;
  for (int i = 0; i < 6; ++i) {
    // Lengths grow by 97, from 300 up to 785, so runs take different times. Sequence 4 is a single
    // symbol, the shortest input that still takes part in the pairs.
    texts.push_back(i == 4 ? std::string("a") : dnaText(17 + i, 300 + 97 * i));
    files.push_back(dir.Write("s" + std::to_string(i), texts.back()));
  }
  const std::string corpus = "ACGTTGCAACGT";
  const std::vector<std::string> corpusFiles = {dir.Write("c", corpus)};
  TRecAnalysisTexts reportTexts;
  // A fixed date keeps the two reports comparable as whole texts.
  reportTexts.DateText = "DATE";

  TProgress quiet;
  TAlgorithmicDistance one, all;
  // One thread gives the sequential order, while 0 leaves the number to the program.
  one.Threads = 1;
  all.Threads = 0;
  ASSERT_TRUE(one.Compute(files, corpusFiles, defaultSet(), quiet, reportTexts));
  ASSERT_TRUE(all.Compute(files, corpusFiles, defaultSet(), quiet, reportTexts));
  EXPECT_EQ(all.Report, one.Report);
  EXPECT_EQ(all.GridRows("."), one.GridRows("."));

  for (std::size_t i = 0; i < texts.size(); ++i) {
    bool has = false;
    // The corpus follows the sequence: the single run for "a" reads "a" + "ACGTTGCAACGT", 13
    // symbols.
    EXPECT_EQ(all.SingleK[i], static_cast<std::int64_t>(ReferenceK(texts[i] + corpus, &has))) << i;
    // The pairs include a sequence with itself, and in a pair the corpus stands after each of the
    // two sequences. The larger index comes first, which matters because K depends on the order of
    // the parts.
    for (std::size_t j = 0; j <= i; ++j)
      EXPECT_EQ(all.PairK[i][j], static_cast<std::int64_t>(ReferenceK(texts[i] + corpus + texts[j] + corpus, &has)))
          << i << "+" << j;
  }
}

// Progress as the GUI sees it: the position advances run by run, and the log
// names the runs in order however the workers finish.
class TRecordingProgress : public TProgress {
public:
  std::vector<std::string> Lines;
  std::vector<std::int64_t> Positions;
  // The default is never equal to a number of lines, so the run is not cancelled.
  int StopAtLine = -1;
  // Repeated reports of the same position are dropped, so the list shows just the changes and a
  // step backwards would be visible.
  void Position(std::int64_t done, std::int64_t) override {
    if (Positions.empty() || Positions.back() != done)
      Positions.push_back(done);
  }
  void Log(const std::string &line) override { Lines.push_back(line); }
  // Says no only while exactly StopAtLine lines have been logged. The caller has to ask between
  // two lines, or the moment is missed.
  bool KeepRunning() override { return static_cast<int>(Lines.size()) != StopAtLine; }
};

TEST(DistanceRuns, ProgressInOrderAndCancelAtALine) {
  TTempDir dir;
  std::vector<std::string> files;
  // The first sequence is far longer than the others, so its runs tend to finish last and would
  // upset the log if it followed the order of completion.
  for (int i = 0; i < 5; ++i)
    files.push_back(dir.Write("f" + std::to_string(i), dnaText(3 + i, i == 0 ? 4000 : 50)));
  TRecordingProgress progress;
  TAlgorithmicDistance distance;
  distance.Threads = 4;
  ASSERT_TRUE(distance.Compute(files, {}, defaultSet(), progress, {}));
  std::vector<std::string> expected = {"Calculating Algorithmic Distance between 5 Sequences..."};
  for (const TRecDistanceRun &run : TDistanceRuns::RunOrder(5))
    expected.push_back(TDistanceRuns::RunName(run));
  ASSERT_EQ(progress.Lines.size(), expected.size());
  for (std::size_t i = 1; i < expected.size(); ++i) {
    const TRecDistanceRun run = TDistanceRuns::RunOrder(5)[i - 1];
    EXPECT_EQ(progress.Lines[i], run.Pair ? "Sequence " + std::to_string(run.First) + " + " +
                                                std::to_string(run.Second)
                                          : "Sequence " + std::to_string(run.First) + ": f" +
                                                std::to_string(run.First));
  }
  std::vector<std::int64_t> positions;
  // 5 singles and 15 pairs, each sequence with itself included, make 20 runs and thus the
  // positions 0 to 20 without a gap.
  for (std::int64_t p = 0; p <= TAlgorithmicDistance::RunCount(5); ++p)
    positions.push_back(p);
  EXPECT_EQ(progress.Positions, positions);

  TRecordingProgress cancel;
  cancel.StopAtLine = 4;  // after "Sequence 2: f2"
  EXPECT_FALSE(distance.Compute(files, {}, defaultSet(), cancel, {}));
  EXPECT_EQ(cancel.Lines.size(), 4u);
  EXPECT_EQ(cancel.Lines.back(), "Sequence 2: f2");
  // Compute also returns false when a file cannot be read, and this flag tells that apart from a
  // cancel.
  EXPECT_FALSE(distance.LoadFailed);
}

TEST(ContentHash, KnownDigestInOneOrSeveralParts) {
  const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  EXPECT_EQ(TContentHash::Of("abc"), abc);
  TContentHash hash;
  // Parts are joined without a separator and an empty part changes nothing, so the split of the
  // input leaves no trace in the digest.
  EXPECT_EQ(hash.Add("a").Add("").Add("bc").Hex(), abc);
  EXPECT_EQ(hash.Add("abc").Hex(), abc);  // starts afresh after Hex
  EXPECT_EQ(TContentHash::Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(KCache, StoresFindsAndIgnoresDamagedEntries) {
  TTempDir dir;
  TKCache cache(dir.File("cache"));
  // The key is made from the digest of the engine's input, so equal inputs share an entry whatever
  // their files are called.
  const std::string key = TKCache::Key(TContentHash::Of("abab"));
  TRecKValue value;
  EXPECT_FALSE(cache.Find(key, 4, value));
  // The value is grammar present, K = 7 and length 4, the length of "abab".
  ASSERT_TRUE(cache.Store(key, {true, 7, 4}));
  ASSERT_TRUE(cache.Find(key, 4, value));
  EXPECT_TRUE(value.HasGrammar);
  EXPECT_EQ(value.K, 7u);
  EXPECT_EQ(value.Length, 4u);
  EXPECT_FALSE(cache.Find(key, 5, value));  // another length: not this input

  const std::string noGrammar = TKCache::Key(TContentHash::Of("a"));
  // An input without a grammar is stored as well, so that a later run need not start the engine
  // just to learn this again.
  ASSERT_TRUE(cache.Store(noGrammar, {false, 0, 1}));
  ASSERT_TRUE(cache.Find(noGrammar, 1, value));
  EXPECT_FALSE(value.HasGrammar);

  // The files of the folder are the entries alone: no temporary file stays.
  std::size_t files = 0;
  // The walk is recursive because entries lie in subfolders. Each regular file adds 1, and two
  // stores must give two files.
  for (const auto &entry : std::filesystem::recursive_directory_iterator(dir.File("cache")))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 2u);

  // An entry lies in a subfolder named after the first two characters of its key, and the file
  // name is the whole key.
  const std::string entryFile = dir.File("cache") + "/" + key.substr(0, 2) + "/" + key;
  const std::string good = TTempDir::Read(entryFile);
  const std::vector<std::string> damaged = {
      "",
      good.substr(0, good.size() - 1),  // cut off
      good.substr(0, good.size() - 3),
      replaced(good, "\t7\t", "\t8x\t"),
      replaced(good, key, TKCache::Key("other")),
      good + "more",
      replaced(good, "\t7\t", "\t07\t"),
      replaced(good, "\t4\n", "\t99999999999999999999\n"),
      "\x01\x02garbage",
  };
  for (const std::string &bytes : damaged) {
    // The temporary stream is closed at the end of this statement, so Find reads the complete
    // damaged bytes. A damaged entry counts as not found, which costs an engine run but never
    // gives a wrong K. Even a leading zero or a number too large for its type is refused.
    std::ofstream(entryFile, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(cache.Find(key, 4, value)) << bytes;
  }
  // Storing again over the damaged file must make the entry usable.
  ASSERT_TRUE(cache.Store(key, {true, 7, 4}));
  EXPECT_TRUE(cache.Find(key, 4, value));

  // No folder can be created under /proc, so this store fails on Linux even for an administrator.
  // The failure is returned and counted, not thrown.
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
  // 4 singles and 10 pairs, the 4 pairs of a sequence with itself included.
  EXPECT_EQ(cold.EngineRuns, 14u);
  EXPECT_EQ(cold.Report, uncached.Report);

  warm.Cache = &cache;
  // Another number of threads must not matter to the cache.
  warm.Threads = 3;
  ASSERT_TRUE(warm.Compute(first, {}, defaultSet(), quiet, texts));
  EXPECT_EQ(warm.EngineRuns, 0u);
  EXPECT_EQ(warm.CacheHits, 14u);
  EXPECT_EQ(warm.Report, uncached.Report);

  added.Cache = &cache;
  ASSERT_TRUE(added.Compute(files, {}, defaultSet(), quiet, texts));
  // The fifth sequence needs its own single run, 4 pairs with the earlier sequences and 1 with
  // itself; the other 14 values come from the cache.
  EXPECT_EQ(added.EngineRuns, 4u + 2u);
  ASSERT_TRUE(addedUncached.Compute(files, {}, defaultSet(), quiet, texts));
  EXPECT_EQ(added.Report, addedUncached.Report);

  // Another character set gives other inputs: no entry fits them.
  TAlgorithmicDistance other;
  other.Cache = &cache;
  // The default set keeps CR and LF and the control set drops them, so the first text enters the
  // engine as 8 symbols in one case and as "abab" in the other.
  const std::vector<std::string> crlf = {dir.Write("w", "ab\r\nab\r\n"), dir.Write("v", "ba\r\nba")};
  ASSERT_TRUE(other.Compute(crlf, {}, defaultSet(), quiet, texts));
  EXPECT_EQ(other.EngineRuns, 5u);
  // Set back so that the next check counts the second computation alone: 2 singles and 3 pairs.
  other.EngineRuns = 0;
  ASSERT_TRUE(other.Compute(crlf, {}, ExcludedBytes(TCharacterSet::Control), quiet, texts));
  EXPECT_EQ(other.EngineRuns, 5u);
}

TEST(KTable, SlicesCoverTheRunsInOrder) {
  // The larger numbers are those of real matrices: N sequences need N + N(N + 1) / 2 runs, which
  // gives 5 for 2, 14 for 4 and 20300 for 200.
  for (std::size_t runs : {1u, 5u, 14u, 20300u})
    for (std::int32_t shards : {1, 2, 4, 7, 30}) {
      std::size_t expect = 0;
      for (std::int32_t s = 1; s <= shards; ++s) {
        std::size_t first = 0, last = 0;
        TKTable::Slice(runs, s, shards, first, last);
        // Each slice is half open and starts where the one before ended, so no run is skipped or
        // done twice.
        EXPECT_EQ(first, expect) << runs << " " << s << "/" << shards;
        // The work is spread evenly: 14 runs on 4 shards allow at most 4 in a slice. With more
        // shards than runs, some slices are empty.
        EXPECT_LE(last - first, runs / shards + 1);
        expect = last;
      }
      EXPECT_EQ(expect, runs);
    }
  struct TShardCase {
    const char *Text;
    bool Valid;
    std::int32_t Shard, Shards;
  };
  // Shards count from 1 up to and including the total. The whole text must match, so a leading
  // space or a third number is refused.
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
    // The two outputs are looked at only after success; a refused text promises nothing about
    // them.
    if (c.Valid) {
      EXPECT_EQ(shard, c.Shard);
      EXPECT_EQ(shards, c.Shards);
    }
  }
}

// Three runs' tables of a computation of 3 sequences (9 runs).
std::vector<TKTable> shardTables(const std::vector<std::string> &names, std::int32_t shards) {
  // Builds what the shards of one computation would write, without any engine run, so that the
  // tests know each value in advance.
  std::vector<TKTable> tables;
  const std::vector<TRecDistanceRun> runs = TDistanceRuns::RunOrder(static_cast<std::int32_t>(names.size()));
  for (std::int32_t s = 1; s <= shards; ++s) {
    TKTable table;
    table.Reading = "charset=default";
    table.Files = names;
    for (std::size_t i = 0; i < names.size(); ++i)
      table.FileHashes.push_back(TContentHash::Of(names[i]));
    table.CorpusHash = TContentHash::Of("");
    table.Shard = s;
    table.Shards = shards;
    std::size_t first = 0, last = 0;
    TKTable::Slice(runs.size(), s, shards, first, last);
    for (std::size_t r = first; r < last; ++r) {
      TRecDistanceRun run = runs[r];
      // K is ten times the run's index, which lets the merge test recognise each run by its value.
      // Run 2 has no grammar, so that case passes through the tables too.
      run.Value = {r != 2, r * 10, static_cast<std::uint32_t>(r + 1)};
      table.Runs.push_back(run);
    }
    tables.push_back(table);
  }
  return tables;
}

TEST(KTable, TextReadsBackAndDamageIsRefused) {
  // One name holds a space and a tab. Tabs separate the fields of the text, so such a name must be
  // written in a way that reads back unchanged.
  const std::vector<TKTable> tables = shardTables({"/data/x.txt", "/data/a b\tc.txt", "y"}, 2);
  for (const TKTable &table : tables) {
    TKTable read;
    std::string error;
    ASSERT_TRUE(read.Parse(table.Text(), error)) << error;
    // Comparing the texts covers all that is written, and the names are compared on their own as
    // the most delicate part.
    EXPECT_EQ(read.Text(), table.Text());
    EXPECT_EQ(read.Files, table.Files);
  }
  const std::string text = tables[0].Text();
  // Each case changes one thing in a valid table. Losing 4 characters breaks a line, while cutting
  // from the last single run leaves whole lines but too few of them. A single run must name the
  // same sequence twice, and its index must lie below the 3 files.
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"", "is not a K table"},
      {text.substr(0, text.size() - 4), "is cut off"},
      {text.substr(0, text.rfind("single")), "ends after"},
      {replaced(text, "single\t1\t1\t", "single\t1\t0\t"), "is not a run"},
      {replaced(text, "single\t1\t1\t", "single\t7\t7\t"), "is not a run"},
      {replaced(text, "\t" + tables[0].FileHashes[1], "\t" + tables[0].FileHashes[0]), "not those of its files"},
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
  // The tables arrive out of order with their names in the same order. The merged runs must still
  // follow the run order, which K = 10 * r shows below.
  ASSERT_TRUE(TKTable::Merge({tables[2], tables[0], tables[3], tables[1]}, {"k3", "k1", "k4", "k2"}, runs, error))
      << error;
  ASSERT_EQ(runs.size(), 9u);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    EXPECT_EQ(runs[r].Value.K, r * 10);
    EXPECT_EQ(runs[r].Value.HasGrammar, r != 2);
  }

  struct TMergeCase {
    const char *Name;
    std::vector<TKTable> Tables;
    std::vector<std::string> Names;
    std::vector<std::string> Said;
  };
  // Four copies of the shard 4 table, each differing from the others in one property, so a refusal
  // can have no other cause.
  TKTable otherCharset = tables[3], otherFiles = tables[3], otherContent = tables[3], otherShards = tables[3];
  otherCharset.Reading = "charset=control";
  otherFiles.Files[2] = "w";
  otherContent.FileHashes[0] = TContentHash::Of("changed");
  otherShards.Shards = 5;
  const std::vector<TMergeCase> cases = {
      {"missing", {tables[0], tables[1], tables[3]}, {"k1", "k2", "k4"},
       {"runs are missing: pair 1+0, pair 2+0", "no table of shard 3/4"}},
      {"duplicated", {tables[0], tables[1], tables[1], tables[2], tables[3]}, {"k1", "k2", "again", "k3", "k4"},
       {"shard 2/4 is given twice: k2 and again", "run single 2 is in both k2 and again"}},
      {"charset", {tables[0], tables[1], tables[2], otherCharset}, names,
       {"k4 belongs to another computation than k1: reading \"charset=control\""}},
      {"files", {tables[0], tables[1], tables[2], otherFiles}, names, {"k4 belongs", "other sequence files"}},
      {"contents", {tables[0], tables[1], tables[2], otherContent}, names, {"k4 belongs", "other contents"}},
      {"shards", {tables[0], tables[1], tables[2], otherShards}, names, {"k4 belongs", "5 shards instead of 4"}},
      {"none", {}, {}, {"no K table"}},
  };
  for (const TMergeCase &c : cases) {
    error.clear();
    EXPECT_FALSE(TKTable::Merge(c.Tables, c.Names, runs, error)) << c.Name;
    // Only fragments are compared, and one refusal may have to name several things: a missing
    // shard 3 must list its runs and the shard itself.
    for (const std::string &said : c.Said)
      EXPECT_NE(error.find(said), std::string::npos) << c.Name << ": " << error;
  }
}

// The surrogates drawn in order on one thread: every thread count gives the
// figures of one engine run after the other with the reference engine.
TEST(SurrogateRuns, EveryThreadCountGivesTheSequentialFigures) {
  TTempDir dir;
  // The one-symbol file in the middle yields no record and must draw no random numbers, or the
  // surrogates of the file after it would differ from the expected ones.
  const std::vector<std::string> files = {dir.Write("a", dnaText(5, 400)), dir.Write("one", "x"),
                                          dir.Write("b", "abcabcabdabdaa" + dnaText(9, 150))};
  const int count = 12;

  // The expected figures draw 12 surrogates for the first file, then 12 for the third, all from
  // this one seed. The order of the draws is part of the result.
  RandSeed(99);
  std::vector<TRecSurrogateStatistics> expected;
  for (const std::string &name : {files[0], files[2]}) {
    TSequence sequence;
    // The excluded bytes are set before loading, so that the sequence is read with them.
    sequence.SetExcluded(defaultSet());
    sequence.LoadFromFile(name);
    bool has = false;
    const std::uint64_t cm = ReferenceK(sequence.GetText(), &has);
    double sum = 0;
    for (int c = 0; c < count; ++c)
      sum += static_cast<double>(ReferenceK(sequence.RandomText(), &has));
    TRecSurrogateStatistics r;
    r.Cm = cm;
    r.C = sum / count;
    // With K = 60 for the sequence and a mean of 80 for its surrogates this gives 1 - 60 / 80 =
    // 0.25.
    r.R = 1.0 - static_cast<double>(cm) / r.C;
    expected.push_back(r);
  }

  for (int threads : {1, 2, 0}) {
    // Seeded again for each thread count, since the run before has moved the generator on.
    RandSeed(99);
    TSurrogateStatistics statistics;
    statistics.Threads = threads;
    TProgress quiet;
    ASSERT_TRUE(statistics.Run(files, defaultSet(), count, quiet, quiet));
    ASSERT_EQ(statistics.Records.size(), 2u) << threads;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(statistics.Records[i].Cm, expected[i].Cm) << threads;
      // Exact equality of doubles is possible here: the sum is made of whole numbers far below
      // 2^53, so it has no rounding error in whatever order the workers finish.
      EXPECT_EQ(statistics.Records[i].C, expected[i].C) << threads;
      EXPECT_EQ(statistics.Records[i].R, expected[i].R) << threads;
    }
  }
}

class TSurrogateProgress : public TProgress {
public:
  std::vector<std::int64_t> Positions;
  int Asked = 0;
  // The number of the KeepRunning call that is answered with no; the default is never reached by
  // the counter.
  int StopAfter = -1;
  // Only changes are kept, so the jump from the end of one file to the start of the next shows as
  // 20 followed by 0.
  void Position(std::int64_t done, std::int64_t) override {
    if (Positions.empty() || Positions.back() != done)
      Positions.push_back(done);
  }
  bool KeepRunning() override { return ++Asked != StopAfter; }
};

TEST(SurrogateRuns, SecondBarAdvancesPerSurrogateAndCancelStopsSoon) {
  TTempDir dir;
  const std::vector<std::string> files = {dir.Write("a", dnaText(1, 300)), dir.Write("b", dnaText(2, 300))};
  TSurrogateStatistics statistics;
  statistics.Threads = 3;
  TSurrogateProgress perFile, perSurrogate;
  ASSERT_TRUE(statistics.Run(files, defaultSet(), 20, perFile, perSurrogate));
  std::vector<std::int64_t> one;
  for (int c = 0; c <= 20; ++c)
    one.push_back(c);
  // The bar of the surrogates runs from 0 to 20 for each of the two files, which makes 42
  // positions.
  std::vector<std::int64_t> both = one;
  both.insert(both.end(), one.begin(), one.end());
  EXPECT_EQ(perSurrogate.Positions, both);

  TSurrogateProgress stop, quiet;
  // The first question is answered with yes and the second with no, so the cancel comes early in
  // the 1000 surrogates of the first file.
  stop.StopAfter = 2;
  EXPECT_FALSE(statistics.Run(files, defaultSet(), 1000, stop, quiet));
  // Stopped within the first file, after the runs under way.
  EXPECT_LT(quiet.Positions.back(), 20);
}

} // namespace
