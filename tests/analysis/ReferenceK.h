// SPDX-License-Identifier: MIT
#pragma once

#include "core/Sequences.h"
#include "grammar/GrammarCalc.h"

#include <cstdint>
#include <string>

// K of a text as the reference engine measures it; 0 without a grammar
// (fewer than 2 symbols), which `hasGrammar` tells when given.
inline std::uint64_t ReferenceK(const std::string &text, bool *hasGrammar = nullptr) {
  TSequence sequence;
  sequence.LoadFromString(text);
  TGrammar grammar;
  std::uint64_t k = 0;
  const bool has = grammar.Run(sequence, k);
  if (hasGrammar)
    *hasGrammar = has;
  return has ? k : 0;
}
