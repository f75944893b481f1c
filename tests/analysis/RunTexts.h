// SPDX-License-Identifier: MIT
#pragma once

// Texts and settings shared by the tests of the distance and surrogate runs.

#include "core/Sequences.h"

#include <cstdint>
#include <string>

// `text` with the first `from` replaced by `to`.
inline std::string replaced(std::string text, const std::string &from, const std::string &to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos)
    text.replace(at, from.size(), to);
  return text;
}

inline TByteSet defaultSet() { return ExcludedBytes(TCharacterSet::ControlExceptCrLf); }

// Texts with repeats, so that both phases of the engine work.
inline std::string dnaText(std::uint32_t seed, int length) {
  std::string text;
  std::uint32_t state = seed;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
  };
  while (static_cast<int>(text.size()) < length) {
    if (text.size() > 40 && next() % 5 == 0) {
      const std::size_t from = next() % (text.size() - 20);
      text += text.substr(from, 5 + next() % 15);
    } else
      text += "ACGT"[next() % 4];
  }
  text.resize(length);
  return text;
}
