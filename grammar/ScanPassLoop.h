// SPDX-License-Identifier: MIT
// The loop of one scan pass, compiled once for each vector width: each
// translation unit that includes it gets its own copy, built with that
// unit's instruction set. Only grammar/ScanPass*.cpp include it.
#pragma once

#include "grammar/ScanPass.h"

#include <bit>
#include <cassert>
#include <cstring>
#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__AVX2__)
typedef __m256i TBytes;
constexpr std::size_t Lanes = 32;
inline TBytes loadBytes(const std::uint8_t *p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}
inline void storeBytes(std::uint8_t *p, TBytes x) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), x); }
inline TBytes splatByte(std::uint32_t c) { return _mm256_set1_epi8(static_cast<char>(c)); }
// Bit k set where the bytes k of x and y equal those of a and b.
inline std::uint64_t bothAt(TBytes x, TBytes y, TBytes a, TBytes b) {
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(x, a), _mm256_cmpeq_epi8(y, b))));
}
#elif defined(__SSE2__)
typedef __m128i TBytes;
constexpr std::size_t Lanes = 16;
inline TBytes loadBytes(const std::uint8_t *p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}
inline void storeBytes(std::uint8_t *p, TBytes x) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), x); }
inline TBytes splatByte(std::uint32_t c) { return _mm_set1_epi8(static_cast<char>(c)); }
inline std::uint64_t bothAt(TBytes x, TBytes y, TBytes a, TBytes b) {
  return static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, a), _mm_cmpeq_epi8(y, b))));
}
#endif

// How many of the bytes from p on equal b, looking at most `room` far. Eight
// at a time: runs are short, so the first word nearly always ends it.
inline std::size_t runFrom(const std::uint8_t *p, std::size_t room, std::uint32_t b) {
  std::size_t k = 0;
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t all = 0x0101010101010101ull * b;
    for (; room - k >= 8; k += 8) {
      std::uint64_t word;
      std::memcpy(&word, p + k, 8);
      if (const std::uint64_t other = word ^ all)
        return k + static_cast<std::size_t>(std::countr_zero(other)) / 8;
    }
  }
  while (k < room && p[k] == b)
    ++k;
  return k;
}

// How many of the bytes just before p equal a, looking at most `room` back.
inline std::size_t runBefore(const std::uint8_t *p, std::size_t room, std::uint32_t a) {
  std::size_t k = 0;
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t all = 0x0101010101010101ull * a;
    for (; room - k >= 8; k += 8) {
      std::uint64_t word;
      std::memcpy(&word, p - k - 8, 8);
      if (const std::uint64_t other = word ^ all)
        return k + static_cast<std::size_t>(std::countl_zero(other)) / 8;
    }
  }
  while (k < room && p[-1 - static_cast<std::ptrdiff_t>(k)] == a)
    ++k;
  return k;
}

std::size_t rewritePass(const TScanPass &pass, std::uint8_t *s, std::size_t length, std::uint32_t *n,
                        bool &lastTaken) {
  const std::size_t end = length - 2;
  std::size_t i = 0, o = 0; // read and write positions, o <= i
  std::uint32_t run = 0;    // new symbols at the end of the output, in a run
  // Locals throughout: the byte stores could alias anything else.
  const std::uint32_t pairs = pass.Pairs;
  std::uint32_t a_[TScanPass::MostPairs], b_[TScanPass::MostPairs], r_[TScanPass::MostPairs];
  std::uint8_t pairOf[256];
  for (std::uint32_t k = 0; k < pairs; ++k) {
    a_[k] = pass.Firsts[k];
    b_[k] = pass.Seconds[k];
    r_[k] = pass.Rules[k];
    pairOf[pass.Firsts[k]] = static_cast<std::uint8_t>(k);
  }
  bool taken = false;
  // The occurrence at j = i, the stretch before it written already. With
  // no node on the left, w names the row of counts no pair uses.
  auto edit = [&](std::size_t j) __attribute__((always_inline)) {
    const std::uint32_t k = pairOf[s[j]];
    const std::uint32_t a = a_[k], b = b_[k], r = r_[k];
    const std::uint32_t c = s[j + 2];
    const std::uint32_t w = o > 0 ? s[o - 1] : 256;
    taken |= j + 1 == length - 2;
    --n[a * 256 + b];
    // The pair on the left, (w, a), is gone; where w is a it was (a, a),
    // counted when the run of a's before the occurrence is odd. With a pair
    // of equal symbols w is never a: the run starts at j.
    assert(a != b || w != a);
    const std::size_t left = runBefore(s + o, o, a);
    n[w * 256 + a] -= (left == 0) | (left & 1);
    // The pair on the right, (b, c), likewise with the run of b's after the
    // occurrence; of a run of a's that starts at j only (a, c) changes.
    const std::size_t right = runFrom(s + j + 2, length - j - 2, b);
    n[b * 256 + c] -= a == b ? c != a : (right == 0) | (right & 1);
    // r is new: a w equal to it is the latest edit's.
    const bool same = w == r;
    run = same ? run + 1 : 1;
    n[r * 256 + r] += same && (run & 1) == 0;
    n[w * 256 + r] += !same;
    ++n[r * 256 + c];
    s[o++] = static_cast<std::uint8_t>(r);
    i = j + 2;
  };
  auto at = [&](std::size_t j) {
    for (std::uint32_t k = 0; k < pairs; ++k)
      if (s[j] == a_[k] && s[j + 1] == b_[k])
        return true;
    return false;
  };
#if defined(__SSE2__)
  // Two vectors of nodes at a time. Writing the whole blocks is safe where
  // the output lags by a block or more, or where the blocks are taken whole.
  constexpr std::size_t Block = 2 * Lanes;
  TBytes first[TScanPass::MostPairs], second[TScanPass::MostPairs];
  for (std::uint32_t k = 0; k < pairs; ++k) {
    first[k] = splatByte(a_[k]);
    second[k] = splatByte(b_[k]);
  }
  auto hitsAt = [&](std::size_t from, TBytes & x) __attribute__((always_inline)) {
    x = loadBytes(s + from);
    const TBytes y = loadBytes(s + from + 1);
    std::uint64_t hits = bothAt(x, y, first[0], second[0]);
    for (std::uint32_t k = 1; k < pairs; ++k)
      hits |= bothAt(x, y, first[k], second[k]);
    return hits;
  };
  while (i + Block <= end) {
    TBytes x1, x2;
    const std::uint64_t found = hitsAt(i, x1) | hitsAt(i + Lanes, x2) << Lanes;
    if (found == 0 || i - o >= Block) {
      storeBytes(s + o, x1);
      storeBytes(s + o + Lanes, x2);
    }
    if (found == 0) {
      i += Block;
      o += Block;
      continue;
    }
    const std::size_t k = static_cast<std::size_t>(std::countr_zero(found));
    if (i - o < Block)
      std::memmove(s + o, s + i, k);
    i += k;
    o += k;
    edit(i);
  }
#endif
  for (;;) {
    std::size_t j = i;
    while (j < end && !at(j))
      ++j;
    if (j >= end)
      break;
    std::memmove(s + o, s + i, j - i);
    o += j - i;
    i = j;
    edit(j);
  }
  std::memmove(s + o, s + i, length - i);
  lastTaken = taken;
  return o + length - i;
}

} // namespace
