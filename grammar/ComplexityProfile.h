// SPDX-License-Identifier: MIT
#pragma once

#include "core/Failure.h"
#include "core/Progress.h"
#include "core/Sequences.h"

#include <cstdint>
#include <vector>

// One window of a complexity profile: symbols Start to End (from 1, both
// included) of the sequence, and the grammatical complexity of that stretch
// read as a sequence of its own.
struct TRecProfileWindow {
  std::uint32_t Start = 0;
  std::uint32_t End = 0;
  std::uint64_t K = 0;
  double KPerSymbol = 0;
  TOutcome Failure; // why the engine found no grammar here, K then 0
};

// K of every whole window of `window` symbols, the windows starting every
// `step` symbols from the first; a sequence shorter than one window has
// none. Needs window >= 2 and step >= 1. Reports one position per window
// and asks `progress` whether to go on between windows: false when it
// stopped, the windows done so far kept.
bool ComplexityProfile(const TSequence &sequence, std::uint32_t window, std::uint32_t step,
                       std::vector<TRecProfileWindow> &windows, TProgress *progress = nullptr);
