// SPDX-License-Identifier: MIT
#pragma once

#include "core/Progress.h"
#include "core/Sequences.h"

#include <cstdint>
#include <string>
#include <vector>

// One row of the entropy table.
struct TRecEntropy {
  std::string Name; // file name without folder
  std::uint32_t Length = 0;
  std::uint32_t AlphabetSize = 0;
  double H = 0;     // entropy normalised to the alphabet size
  std::string Path; // full file name
};

// Length, alphabet size and normalised Shannon entropy of every file; a file
// that cannot be read is reported by the load and gets no record.
class TEntropyAnalysis {
public:
  std::vector<TRecEntropy> Records;

  // False when KeepRunning said stop after a file (the records are then
  // incomplete and the caller drops them).
  bool Run(const std::vector<std::string> &files, const TByteSet &excluded, TProgress &progress);
};
