// SPDX-License-Identifier: MIT
#pragma once

#include "analysis/KCache.h"
#include "core/Progress.h"
#include "core/Sequences.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// One engine run of the algorithmic distance: a sequence alone, or the
// concatenation of the later-listed sequence First and the earlier Second.
struct TRecDistanceRun {
  bool Pair = false;
  std::int32_t First = 0;
  std::int32_t Second = 0;
  TRecKValue Value;
};

// The N + N(N+1)/2 engine runs of a distance matrix, each independent of the
// others: the single runs in sequence order, then for each j the pairs (k, j)
// for k from j up. Each sequence is read once, as the loader filters it and
// followed by the corpus; the runs go to a pool of workers, each with its own
// engine, and their K values land in Runs exactly as a sequential run would
// leave them. Any slice of the runs can be computed on its own, so that
// separate processes share the work, and a K cache spares runs already done.
class TDistanceRuns {
public:
  // The symbols of each sequence followed by the corpus, as bytes.
  std::vector<std::string> Texts;
  // SHA-256 of each text.
  std::vector<std::string> Hashes;
  std::vector<TRecDistanceRun> Runs;
  // How the texts were read, part of every cache key (empty: by the windows).
  std::string Reading;
  // The engine runs made and the results taken from the cache, since Load.
  std::atomic<std::uint64_t> EngineRuns{0};
  std::atomic<std::uint64_t> CacheHits{0};
  // When set: told while Compute waits how far the engine runs under way
  // have come on average (out of TRunPosition::Total), on the calling
  // thread; the progress given to Compute counts the runs.
  TProgress *RunProgress = nullptr;

  static std::vector<TRecDistanceRun> RunOrder(std::int32_t n);
  // "single 3" or "pair 3+1".
  static std::string RunName(const TRecDistanceRun &run);

  // Reads every file, each followed by the corpus files; false when one could
  // not be read (the loader has said why). The corpus is read first, once.
  bool Load(const std::vector<std::string> &files, const std::vector<std::string> &corpusFiles,
            const TByteSet &excluded);
  // Takes texts made elsewhere (they are the sequences' symbols already).
  void SetTexts(std::vector<std::string> texts);

  // Computes Runs[first, last) on `threads` workers (0: one per core),
  // reading and filling `cache` if given. Advances the position as runs
  // finish (from `done0` of `total`), logs "Sequence i: name" or
  // "Sequence k + j" for each run in order once it and those before it are
  // done, asks KeepRunning after each line (or after a run that added none),
  // and stops after the runs under way when it says no: then false.
  bool Compute(std::size_t first, std::size_t last, int threads, const TKCache *cache, TProgress &progress,
               const std::vector<std::string> &names, std::int64_t done0, std::int64_t total);
  bool Compute(int threads, const TKCache *cache, TProgress &progress, const std::vector<std::string> &names);

  // SHA-256 of the run's input: the one text, or the two joined.
  std::string InputHash(const TRecDistanceRun &run) const;
  std::uint32_t InputLength(const TRecDistanceRun &run) const;

private:
  struct TWorker;
  void runOne(TRecDistanceRun &run, TWorker &worker, const TKCache *cache);
};
