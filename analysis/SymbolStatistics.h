// SPDX-License-Identifier: MIT
#pragma once

#include "core/Sequences.h"

#include <cstdint>
#include <string>
#include <vector>

// One distinct byte of a sequence file.
struct TRecSymbol {
  std::uint8_t Symbol = 0;
  std::uint32_t Frequency = 0; // number of occurrences
};

// The alphabet of one file, every byte a symbol, in order of first
// occurrence.
class TSymbolStatistics {
public:
  std::vector<TRecSymbol> Records;
  std::string FileNames; // the file's full name after a successful load

  // Loads with no byte excluded; a file that was not read leaves no records
  // (the load reports it). Returns whether the file was read.
  bool Run(const std::string &fileName);
  void Take(const TSequence &sequence);

  // A symbol for a text line: printable ASCII as itself, backslash, CR, LF
  // and TAB as \\, \r, \n, \t, any other byte as \xHH.
  static std::string EscapedSymbol(std::uint8_t symbol);
};
