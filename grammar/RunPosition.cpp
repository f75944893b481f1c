// SPDX-License-Identifier: MIT
#include "grammar/RunPosition.h"

#include <algorithm>
#include <cmath>

namespace {

// Where each part of a run begins, as a share of the whole.
constexpr double PairPhase = 0.08;
constexpr double PairSteps = 0.12;
constexpr double SubsequencePhase = 0.86;
constexpr double SubsequenceSteps = 0.95;
// The subsequence steps after which half of their share is reported.
constexpr double HalfSteps = 4096;

} // namespace

void TRunPosition::Start(TProgress *progress, std::uint32_t length) {
  FProgress = progress;
  FLength = length;
  FSubsequences = false;
  FFirstSubsequenceStep = 0;
  FLast = -1;
  report(0);
}

void TRunPosition::Loaded() { report(PairPhase); }

void TRunPosition::Step(std::uint64_t step, std::uint32_t live, std::uint32_t firstCount,
                        std::uint32_t count) {
  if (FSubsequences) {
    // Building the candidates takes most of the phase; the steps after it
    // are many and short, their number unknown ahead.
    const double steps = static_cast<double>(step - FFirstSubsequenceStep);
    report(SubsequenceSteps + (1 - SubsequenceSteps) * steps / (steps + HalfSteps));
    return;
  }
  double within = 0;
  if (FLength > 0 && live <= FLength)
    within = static_cast<double>(FLength - live) / FLength;
  if (firstCount > 3 && count >= 3 && count <= firstCount)
    within = std::max(within, std::log(static_cast<double>(firstCount) / count) / std::log(firstCount / 3.0));
  report(PairSteps + (SubsequencePhase - PairSteps) * within);
}

void TRunPosition::Subsequences(std::uint64_t step) {
  FSubsequences = true;
  FFirstSubsequenceStep = step;
  report(SubsequencePhase);
}

void TRunPosition::End() { report(1); }

void TRunPosition::report(double fraction) {
  if (!FProgress)
    return;
  const auto position = std::clamp<std::int64_t>(std::llround(fraction * Total), 0, Total);
  // Total only once the run is complete.
  if (position <= FLast || (position == Total && fraction < 1))
    return;
  FLast = position;
  FProgress->Position(position, Total);
}
