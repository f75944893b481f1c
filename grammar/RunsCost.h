// SPDX-License-Identifier: MIT
#pragma once

#include "grammar/GrammarResults.h"

#include <bit>
#include <cstdint>

// The run-length cost of a string of symbols, a symbol at a time: each run
// of equal adjacent symbols costs the number of binary digits of its
// length. The working list and every rule are costed this way in K.
class TRunsCost {
public:
  void Add(TSymbol s) {
    if (FRun > 0 && s == FLast) {
      ++FRun;
      return;
    }
    FCost += static_cast<std::uint64_t>(std::bit_width(FRun));
    FLast = s;
    FRun = 1;
  }
  std::uint64_t Total() const { return FCost + static_cast<std::uint64_t>(std::bit_width(FRun)); }

private:
  std::uint64_t FCost = 0, FRun = 0;
  TSymbol FLast = 0;
};
