// SPDX-License-Identifier: MIT
#pragma once

#include "core/Progress.h"

#include <cstdint>

// How far one engine run has come, reported as a position out of Total, so
// that a bar moves during a run of a huge sequence. The shares of a run's
// time: loading the nodes, the pair phase, the subsequence phase (as the
// fast engine spends them on a random text). Within the pair phase the
// position follows the larger of two figures that only grow: the share of
// the nodes gone, and how far the count of the chosen pair has fallen from
// the first one towards 3, on a log scale. Within the subsequence phase it
// follows the steps made. The engines call it from their status code only;
// a reported position never goes back, and Total comes only with End.
class TRunPosition {
public:
  static constexpr std::int64_t Total = 1000000;

  // A run of `length` symbols begins: position 0. Null reports nothing.
  void Start(TProgress *progress, std::uint32_t length);
  // The working list holds the sequence.
  void Loaded();
  // Step `step` is under way with `live` nodes left; the counts are those of
  // the first and of the latest pair rule (0 before the first one).
  void Step(std::uint64_t step, std::uint32_t live, std::uint32_t firstCount, std::uint32_t count);
  // The subsequence phase begins after `step` steps.
  void Subsequences(std::uint64_t step);
  // The run is complete: position Total.
  void End();

private:
  void report(double fraction);

  TProgress *FProgress = nullptr;
  std::uint32_t FLength = 0;
  bool FSubsequences = false;
  std::uint64_t FFirstSubsequenceStep = 0;
  std::int64_t FLast = -1;
};
