// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

// One pass of the grammar engine's scan phase over a list of one byte a
// node: every occurrence of each of up to four pairs, which share no
// symbol, is replaced from the left by the pair's rule, as the reference
// engine replaces them, never the pair that ends with the last node. The
// counts of all pairs (by first symbol * 256 + second, and a row 256 for
// the pairs of no node) follow the list as it is at each occurrence.
struct TScanPass {
  static constexpr std::uint32_t MostPairs = 4;
  std::uint32_t Pairs = 0;
  std::uint32_t Firsts[MostPairs], Seconds[MostPairs], Rules[MostPairs];
};

// The list's new length. Sets `lastTaken` when the pair of the second last
// node was replaced. On x86 the stretches between occurrences are moved
// with the widest vectors the processor has (the result is the same).
std::size_t RewriteScanPass(const TScanPass &pass, std::uint8_t *list, std::size_t length,
                            std::uint32_t *counts, bool &lastTaken);

// The same pass as built for every processor of its kind, which
// RewriteScanPass runs where wider vectors are missing.
std::size_t RewriteScanPassBaseline(const TScanPass &pass, std::uint8_t *list, std::size_t length,
                                    std::uint32_t *counts, bool &lastTaken);
