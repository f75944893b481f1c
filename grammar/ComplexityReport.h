// SPDX-License-Identifier: MIT
#pragma once

#include "core/Sequences.h"
#include "grammar/GrammarCalc.h"

#include <string>
#include <vector>

// The texts of the grammatical complexity command for one file: its report
// section and its grid row. The window and quorvant-cli both use these, so
// their reports agree to the byte.
struct TComplexityReportOptions {
  std::string Title = "Quorvant 2.1 (Build 0.97)"; // the program title line
  std::string DecimalSeparator = ".";              // of the time text
  std::string DateText;                            // empty: the current date and time
  bool RuleFrequency = false;                      // rules with frequencies and expansions
  bool StepByStep = false;                         // append the run's step text
  bool CorpusMode = false;
  std::string CorpusHeader; // from CorpusHeaderText
};

// The corpus block: an empty line, "Corpus Sequence (CS):", the first file,
// "+ " and each further file, an empty line. Lines end with CR LF.
std::string CorpusHeaderText(const std::vector<std::string> &corpusFiles);

// The report section of one file after a successful run of `grammar` on
// `sequence`; `fileName` is the full name of the file.
std::string ComplexityReportSection(const TGrammarResults &grammar, const TSequence &sequence,
                                    const std::string &fileName, const TComplexityReportOptions &options);

// The grid columns of one file after the number column: name without folder,
// length, alphabet size, K, time text, full name. K and time stay empty when
// the run failed (fewer than 2 symbols).
std::vector<std::string> ComplexityGridRow(const TGrammarResults &grammar, const TSequence &sequence,
                                           const std::string &fileName, const std::string &decimalSeparator);

// The header of the grid, row 0, from column 1 on.
const std::vector<std::string> &ComplexityGridHeader();

// The file name without its folder.
std::string FileNameOnly(const std::string &fileName);
