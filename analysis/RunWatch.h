// SPDX-License-Identifier: MIT
#pragma once

#include "core/Progress.h"

#include <atomic>
#include <cstdint>

// The position of the engine run under way on a worker (out of
// TRunPosition::Total), for the calling thread to read while it waits: the
// engine reports to it, and Begin and End mark the run.
class TRunWatch : public TProgress {
public:
  void Position(std::int64_t done, std::int64_t total) override;
  void Begin() { FDone.store(0, std::memory_order_relaxed); }
  void End() { FDone.store(-1, std::memory_order_relaxed); }
  // -1 while no run is under way.
  std::int64_t Done() const { return FDone.load(std::memory_order_relaxed); }

private:
  std::atomic<std::int64_t> FDone{-1};
};
