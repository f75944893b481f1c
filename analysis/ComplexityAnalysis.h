// SPDX-License-Identifier: MIT
#pragma once

#include "analysis/AnalysisTexts.h"
#include "core/Progress.h"
#include "core/Sequences.h"

#include <string>
#include <vector>

// The grammatical complexity of every file, optionally behind a corpus: the
// report with one section per file that has a grammar, and one grid row per
// file (K and time empty for a file of fewer than 2 symbols).
class TComplexityAnalysis {
public:
  bool StepByStep = false;
  bool RuleFrequency = false;
  // When set: told the position within each file's engine run (the
  // progress given to Run counts the files); from the calling thread.
  TProgress *RunProgress = nullptr;

  std::string Report;
  // Per file: name without folder, length, alphabet size, K, time text, full name.
  std::vector<std::vector<std::string>> Rows;

  // A missing file is reported by the load and processed as the empty
  // sequence (or the corpus alone). False when KeepRunning said stop after a
  // file.
  bool Run(const std::vector<std::string> &files, const std::vector<std::string> &corpusFiles,
           const TByteSet &excluded, TProgress &progress, const TRecAnalysisTexts &texts);
};
