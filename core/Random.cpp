// SPDX-License-Identifier: MIT
#include "core/Random.h"

#include <chrono>
#include <random>

namespace {
// One 64-bit Mersenne Twister feeds all draws, so reseeding affects every caller.
std::mt19937_64 generator;
bool seeded = false;
// Recursive, so a thread holding a TRandomLock can still call code that takes one.
std::recursive_mutex randomMutex;
} // namespace

void RandSeed(std::uint64_t seed) {
  generator.seed(seed);
  seeded = true;
}

void RandReset() {
  generator.seed(std::mt19937_64::default_seed);
  seeded = false;
}

void RandomizeOnce() {
  if (!seeded)
    RandSeed(
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

// The top 53 bits fill a double exactly; the largest result is 1 - 2^-53.
double Random() { return static_cast<double>(generator() >> 11) * 0x1.0p-53; }

// Takes the high half of a 128-bit product: a draw of 2^63 with n = 6 gives 3.
std::uint32_t RandomIndex(std::uint32_t n) {
  return static_cast<std::uint32_t>((static_cast<unsigned __int128>(generator()) * n) >> 64);
}

TRandomLock::TRandomLock() { randomMutex.lock(); }

TRandomLock::~TRandomLock() { randomMutex.unlock(); }
