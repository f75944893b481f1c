// SPDX-License-Identifier: MIT
#include "analysis/SymbolStatistics.h"

#include "core/UserInterface.h"

#include <cstdio>

// Lists the distinct bytes of a file with their counts by copying them out of a loaded sequence;
// Take can also be called alone on a sequence already in memory, and each call replaces the
// earlier records.
bool TSymbolStatistics::Run(const std::string &fileName) {
  TSequence sequence;
  const bool loaded = sequence.LoadFromFile(fileName);
  ShowFailure(sequence.Failure);
  Take(sequence);
  return loaded;
}

void TSymbolStatistics::Take(const TSequence &sequence) {
  Records.clear();
  for (std::size_t i = 0; i < sequence.AlphabetSize; ++i)
    Records.push_back({sequence.Alphabet[i], sequence.Counts[i]});
  FileNames = sequence.FileNames;
}

std::string TSymbolStatistics::EscapedSymbol(std::uint8_t symbol) {
  switch (symbol) {
  case '\\': return "\\\\";
  case '\r': return "\\r";
  case '\n': return "\\n";
  case '\t': return "\\t";
  default: break;
  }
  if (symbol >= 32 && symbol < 127)
    return std::string(1, static_cast<char>(symbol));
  // Holds the four characters and the terminator: byte 0 becomes \x00, byte 233 \xE9.
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", symbol);
  return text;
}
