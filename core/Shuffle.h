// SPDX-License-Identifier: MIT
#pragma once

#include "core/Sequences.h"

#include <cstdint>
#include <string>

// What a surrogate keeps of its sequence, in the order the dialogs list the
// choices. Symbols: only the alphabet and the length (every symbol drawn
// uniformly); Frequencies: every symbol count (a random permutation); Pairs
// and Triples: every count of 2 or 3 neighbouring symbols, and the first
// symbols (a uniformly random sequence among all with those counts).
enum class TPreserve { Symbols = 0, Frequencies = 1, Pairs = 2, Triples = 3 };

// The captions of the dialogs: "Only Symbols", "Symbol Frequencies", ...
const char *PreserveCaption(TPreserve preserve);
// The names of the command line: "symbols", "frequencies", "pairs", "triples".
const char *PreserveName(TPreserve preserve);
bool PreserveFromName(const std::string &name, TPreserve &preserve);
// The fewest symbols a sequence needs for the choice: k + 1 for k-lets kept,
// none for Symbols.
std::uint32_t PreserveMinimum(TPreserve preserve);

// Random surrogate texts of one sequence. The draws come from the one
// process-wide generator under its lock, so texts made one after the other
// from a seed repeat exactly.
class TShuffle {
public:
  // A surrogate of `sequence` as text (bytes of its alphabet). False, with an
  // empty text, when the sequence has fewer than PreserveMinimum symbols.
  static bool SurrogateText(const TSequence &sequence, TPreserve preserve, std::string &text);
  // The text for a file or record too short for the choice.
  static std::string TooShortMessage(std::uint32_t count, TPreserve preserve);

private:
  static void permute(std::vector<std::uint16_t> &symbols);
  static void kletShuffle(std::vector<std::uint16_t> &symbols, int k);
};
