// SPDX-License-Identifier: MIT
#pragma once

#include "analysis/AnalysisTexts.h"
#include "analysis/DistanceRuns.h"
#include "analysis/KCache.h"
#include "core/Progress.h"
#include "core/Sequences.h"

#include <cstdint>
#include <string>
#include <vector>

// The algorithmic distance between N sequences through the grammar engine:
// K of each sequence and of each concatenation of two, and from these
// D(x,y) = K(x|y) + K(y|x), the relative distance d(x,y) = D / K(xy) and the
// similarity factor s(x,y) = (1 - d) * 100.
class TAlgorithmicDistance {
public:
  std::vector<std::string> Names; // full file names, in selection order
  std::int32_t Count = 0;
  std::vector<std::int64_t> SingleK;
  // PairK[k][j] is the K of sequence k followed by sequence j (k >= j), made
  // symmetric at the end of Compute.
  std::vector<std::vector<std::int64_t>> PairK;
  std::string Report;
  // Why Compute returned false: a file that could not be read, or a cancel.
  bool LoadFailed = false;
  // Worker threads for the engine runs (0: one per core), and a K cache
  // (not owned, may be null). One thread gives the same figures and report;
  // only the log and a cancel then follow the runs exactly one by one.
  int Threads = 1;
  const TKCache *Cache = nullptr;
  // When set: the average position of the engine runs under way (see
  // TDistanceRuns::RunProgress).
  TProgress *RunProgress = nullptr;
  // Engine runs made and results taken from the cache by the last Compute.
  std::uint64_t EngineRuns = 0;
  std::uint64_t CacheHits = 0;

  // The report head, zero arrays and fresh work objects.
  void Prepare(const std::vector<std::string> &files, const TRecAnalysisTexts &texts);
  // Every K value and the report. The single runs use each file followed by
  // the corpus; the pair runs the later-listed file, the corpus, the earlier
  // file, the corpus. False when a file or corpus file fails to load or
  // KeepRunning says stop after an engine run.
  bool Compute(const std::vector<std::string> &files, const std::vector<std::string> &corpusFiles,
               const TByteSet &excluded, TProgress &progress, const TRecAnalysisTexts &texts);

  // K values and report from runs in the order of TDistanceRuns::RunOrder,
  // after Prepare: what Compute does once the runs are done.
  void SetRuns(const std::vector<TRecDistanceRun> &runs);

  // Number of engine runs for N files: N + N(N+1)/2.
  static std::int64_t RunCount(std::int64_t n) { return n + n * (n + 1) / 2; }

  // The measures for sequence numbers i and j; 0 outside 0..N-1.
  std::int64_t Distance(std::int32_t i, std::int32_t j) const;
  // 0 when the concatenation has no K (fewer than 2 symbols together).
  double RelativeDistance(std::int32_t i, std::int32_t j) const;
  double Similarity(std::int32_t i, std::int32_t j) const;
  // d of every pair i < j, at j * (j - 1) / 2 + i, as the trees take it.
  std::vector<double> RelativeLower() const;

  // The results grid, 3N + 5 rows of N + 1 cells: the "D(x,y)" block with
  // the file names as title row and column, an empty row, the "d(x,y)"
  // block, an empty row and the "s(x,y)" block.
  std::vector<std::vector<std::string>> GridRows(const std::string &decimalSeparator) const;

private:
  bool valid(std::int32_t i) const { return i >= 0 && i < Count; }
};
