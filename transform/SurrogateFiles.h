// SPDX-License-Identifier: MIT
#pragma once

#include "core/Sequences.h"
#include "core/Shuffle.h"

#include <functional>
#include <string>
#include <vector>

class TProgress;

// Random surrogates of sequence files, written as files of their own: as many
// symbols as the source, keeping what a TPreserve choice names.
class TSurrogateFiles {
public:
  struct TRecResult {
    int Count = 0;      // files written
    std::string Report; // one line per file written or failed
  };

  // For each source, `count` surrogates named `targetName(source index,
  // number from 1)`; every written file is told to `registerFile`. A source
  // too short for `preserve` gets a report line and no file. Status texts go
  // to panels 0 to 2 of `progress`.
  static TRecResult WriteSurrogates(const std::vector<std::string> &sources, const TByteSet &excluded,
                                    int count, TPreserve preserve,
                                    const std::function<std::string(std::size_t, int)> &targetName,
                                    const std::function<void(const std::string &)> &registerFile,
                                    TProgress &progress);

  // The message shown at the end of a run.
  static std::string Message(const TRecResult &result);
};
