// SPDX-License-Identifier: MIT
#include "support/RandomDna.h"

// Fills a text letter by letter from a 32-bit state that wraps around on overflow.
std::string RandomDna(std::size_t length, std::uint32_t seed) {
  std::string text(length, 'A');
  std::uint32_t state = seed;
  for (char &c : text) {
    state = state * 1103515245u + 12345u;
    // The lowest bits of such a generator repeat after a few steps, so bits 16 and 17 pick the
    // letter.
    c = "ACGT"[(state >> 16) % 4];
  }
  return text;
}
