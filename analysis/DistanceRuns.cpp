// SPDX-License-Identifier: MIT
#include "analysis/DistanceRuns.h"

#include "analysis/ContentHash.h"
#include "analysis/RunPool.h"
#include "analysis/RunWatch.h"
#include "grammar/ComplexityReport.h"
#include "grammar/FastGrammar.h"
#include "grammar/RunPosition.h"
#include "core/UserInterface.h"

#include <memory>
#include <utility>

// For n = 3 this gives the singles 0, 1, 2 and then the pairs 0+0, 1+0, 2+0, 1+1, 2+1, 2+2: 9
// runs. In a pair First is never below Second. Slices of the work and the merging of K tables rest
// on this order.
std::vector<TRecDistanceRun> TDistanceRuns::RunOrder(std::int32_t n) {
  std::vector<TRecDistanceRun> runs;
  // Multiplied in 64 bits, because n * (n + 1) no longer fits 32 signed bits from n = 46341 on.
  runs.reserve(static_cast<std::size_t>(n + std::int64_t{n} * (n + 1) / 2));
  for (std::int32_t i = 0; i < n; ++i)
    runs.push_back({false, i, i, {}});
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t k = j; k < n; ++k)
      runs.push_back({true, k, j, {}});
  return runs;
}

std::string TDistanceRuns::RunName(const TRecDistanceRun &run) {
  return run.Pair ? "pair " + std::to_string(run.First) + "+" + std::to_string(run.Second)
                  : "single " + std::to_string(run.First);
}

bool TDistanceRuns::Load(const std::vector<std::string> &files, const std::vector<std::string> &corpusFiles,
                         const TByteSet &excluded) {
  TSequence sequence;
  sequence.SetExcluded(excluded);
  // Each file is filtered on its own (a FASTA header ends with its file), so
  // the corpus text can be read once and joined to every sequence.
  std::string corpus;
  for (const std::string &name : corpusFiles) {
    const bool loaded = sequence.LoadFromFile(name);
    ShowFailure(sequence.Failure);
    if (!loaded)
      return false;
    corpus += sequence.GetText();
  }
  std::vector<std::string> texts;
  for (const std::string &name : files) {
    const bool loaded = sequence.LoadFromFile(name);
    ShowFailure(sequence.Failure);
    if (!loaded)
      return false;
    // The corpus follows each sequence, so the input of a pair contains it twice: first text,
    // corpus, second text, corpus.
    texts.push_back(sequence.GetText() + corpus);
  }
  // Reached only when every file was read; a failed Load leaves the earlier texts, hashes and runs
  // in place.
  SetTexts(std::move(texts));
  return true;
}

// Hashes and Runs are indexed by position in Texts, so all three are rebuilt together and the
// counters start again.
void TDistanceRuns::SetTexts(std::vector<std::string> texts) {
  Texts = std::move(texts);
  Hashes.clear();
  for (const std::string &text : Texts)
    Hashes.push_back(TContentHash::Of(text));
  Runs = RunOrder(static_cast<std::int32_t>(Texts.size()));
  EngineRuns = 0;
  CacheHits = 0;
}

std::string TDistanceRuns::InputHash(const TRecDistanceRun &run) const {
  if (!run.Pair)
    return Hashes[run.First];
  // Feeding the two texts one after the other gives the digest of their concatenation without
  // building it, the same bytes that runOne hands to the engine.
  return TContentHash().Add(Texts[run.First]).Add(Texts[run.Second]).Hex();
}

std::uint32_t TDistanceRuns::InputLength(const TRecDistanceRun &run) const {
  const std::size_t length = Texts[run.First].size() + (run.Pair ? Texts[run.Second].size() : 0);
  return static_cast<std::uint32_t>(length);
}

// One engine, one sequence and one join buffer per worker.
struct TDistanceRuns::TWorker {
  TFastGrammar Grammar;
  TSequence Sequence;
  std::string Joined;
  TRunWatch Watch;
};

// Fills run.Value from the cache or, failing that, from an engine run that is then stored. Only
// this run and the given worker are changed, apart from the atomic counters, so calls with
// different runs and workers can overlap.
void TDistanceRuns::runOne(TRecDistanceRun &run, TWorker &worker, const TKCache *cache) {
  const std::uint32_t length = InputLength(run);
  std::string key;
  if (cache) {
    key = TKCache::Key(InputHash(run), Reading);
    // The length is checked along with the key. A hit returns before the texts are joined or the
    // engine is started.
    if (cache->Find(key, length, run.Value)) {
      ++CacheHits;
      return;
    }
  }
  if (run.Pair) {
    // The join buffer belongs to the worker, so its memory can serve one pair after another.
    worker.Joined.assign(Texts[run.First]);
    worker.Joined += Texts[run.Second];
    worker.Sequence.LoadFromString(worker.Joined);
  } else
    worker.Sequence.LoadFromString(Texts[run.First]);
  std::uint64_t k = 0;
  worker.Grammar.SetProgress(RunProgress ? &worker.Watch : nullptr);
  worker.Watch.Begin();
  // Only the length is read after the run: the engine takes the symbols.
  run.Value.HasGrammar = worker.Grammar.Run(std::move(worker.Sequence), k);
  worker.Watch.End();
  ShowFailure(worker.Grammar.Failure);
  run.Value.K = run.Value.HasGrammar ? k : 0;
  run.Value.Length = worker.Sequence.Count;
  ++EngineRuns;
  if (cache)
    cache->Store(key, run.Value);
}

bool TDistanceRuns::Compute(int threads, const TKCache *cache, TProgress &progress,
                            const std::vector<std::string> &names) {
  const auto total = static_cast<std::int64_t>(Runs.size());
  return Compute(0, Runs.size(), threads, cache, progress, names, 0, total);
}

bool TDistanceRuns::Compute(std::size_t first, std::size_t last, int threads, const TKCache *cache,
                            TProgress &progress, const std::vector<std::string> &names, std::int64_t done0,
                            std::int64_t total) {
  TRunPool pool(threads);
  std::vector<std::unique_ptr<TWorker>> workers;
  for (int w = 0; w < pool.Threads(); ++w)
    workers.push_back(std::make_unique<TWorker>());

  // Counts finished runs from done0, so that several slices can share one progress scale.
  std::int64_t done = done0;
  // The log names the runs in their order as they are done, and the question
  // whether to go on follows each line, so a cancel acts at the same run of
  // the log whatever the order in which the workers finish.
  std::vector<char> finished(last - first, 0);
  // The runs before this index are logged. If run 2 finishes first nothing is logged; run 0 then
  // logs itself, and run 1 logs 1 and 2, with the question asked after each line.
  std::size_t logged = 0;
  bool stopped = false;
  TRunPool::THooks hooks;
  hooks.Work = [&](std::size_t item, int w) { runOne(Runs[first + item], *workers[w], cache); };
  hooks.Finished = [&](std::size_t item) {
    progress.Position(++done, total);
    // Runs still under way at the stop advance the position but write no line and ask nothing
    // more.
    if (stopped)
      return false;
    finished[item] = 1;
    bool asked = false;
    for (; logged < finished.size() && finished[logged]; ++logged) {
      const TRecDistanceRun &run = Runs[first + logged];
      progress.Log(run.Pair
                       ? "Sequence " + std::to_string(run.First) + " + " + std::to_string(run.Second)
                       : "Sequence " + std::to_string(run.First) + ": " + FileNameOnly(names[run.First]));
      asked = true;
      if (!progress.KeepRunning()) {
        stopped = true;
        return false;
      }
    }
    // A run that finished ahead of an earlier one added no line, so the question is asked here;
    // otherwise a cancel would wait for the slow earlier run.
    stopped = !asked && !progress.KeepRunning();
    return !stopped;
  };
  hooks.Idle = [&] {
    progress.Position(done, total);
    if (!RunProgress)
      return;
    std::int64_t sum = 0, running = 0;
    // A negative position marks a worker to leave out of the average: positions 200, 600 and -1
    // give 400.
    for (const std::unique_ptr<TWorker> &worker : workers)
      if (const std::int64_t position = worker->Watch.Done(); position >= 0) {
        sum += position;
        ++running;
      }
    // With no engine run under way nothing is reported, which also avoids a division by zero.
    if (running > 0)
      RunProgress->Position(sum / running, TRunPosition::Total);
  };
  return pool.Run(last - first, hooks);
}
