// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <mutex>

// The one process-wide uniform pseudo-random generator. It is seeded from the
// clock once, at the first random text of the run, and then runs on, so texts
// made one after another differ; RandSeed makes a run reproducible.
// The functions do not lock: code that draws from several threads holds a
// TRandomLock around its draws.

void RandSeed(std::uint64_t seed);
// Back to the state of a fresh process: the generator's default seed, and
// not seeded yet for RandomizeOnce.
void RandReset();
// Seeds from the clock unless the generator has been seeded already.
void RandomizeOnce();
// A double uniform in [0, 1).
double Random();
// An integer uniform in [0, n), n > 0.
std::uint32_t RandomIndex(std::uint32_t n);

class TRandomLock {
public:
  TRandomLock();
  ~TRandomLock();
  TRandomLock(const TRandomLock &) = delete;
  TRandomLock &operator=(const TRandomLock &) = delete;
};
