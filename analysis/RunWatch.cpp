// SPDX-License-Identifier: MIT
#include "analysis/RunWatch.h"

#include "grammar/RunPosition.h"

void TRunWatch::Position(std::int64_t done, std::int64_t total) {
  // Multiplying first keeps the fraction in integer division; without a positive total, 0 is
  // stored.
  FDone.store(total > 0 ? done * TRunPosition::Total / total : 0, std::memory_order_relaxed);
}
