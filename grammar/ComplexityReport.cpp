// SPDX-License-Identifier: MIT
#include "grammar/ComplexityReport.h"

#include "core/Globals.h"

#include <ctime>
#include <filesystem>

// Turns one finished grammar run into a report section and a grid row. The corpus block built here
// reaches the section through the options, which print it only in corpus mode. The section reads
// the grammar's results without asking whether the run succeeded, so the caller must check first;
// the grid row checks for itself.
std::string CorpusHeaderText(const std::vector<std::string> &corpusFiles) {
  std::string header = "\r\n";
  // The line break goes before each further name, so the last one stays open until the block is
  // closed below. Without files only the first empty line is returned.
  for (std::size_t i = 0; i < corpusFiles.size(); ++i)
    header += (i == 0 ? "Corpus Sequence (CS):\r\n" : "\r\n+ ") + corpusFiles[i];
  if (!corpusFiles.empty())
    header += "\r\n\r\n";
  return header;
}

std::string ComplexityReportSection(const TGrammarResults &grammar, const TSequence &sequence,
                                    const std::string &fileName, const TComplexityReportOptions &options) {
  const std::string date = options.DateText.empty() ? DateTimeToStr(std::time(nullptr)) : options.DateText;
  std::string text = std::string(60, '*') + "\r\n";
  text += options.Title + "\r\n";
  text += "Compute Grammar Complexity " + date + "\r\n";
  if (options.CorpusMode)
    text += options.CorpusHeader + "Sequence File = CS + " + fileName + "\r\n";
  else
    text += "Sequence File = " + fileName + "\r\n";
  text += "\r\n";
  text += "Sequence Length = " + std::to_string(sequence.Count) + "\r\n";
  text += "Alphabet Size = " + std::to_string(grammar.GetTerminalCount()) + " letters\r\n";
  text += "Alphabet: " + grammar.GetAlphabetText() + "\r\n";
  text += "\r\n";
  text += "Grammatical Complexity = " + std::to_string(grammar.GetK()) + "\r\n";
  text += "\r\n";
  text += "Time needed: " + grammar.GetTimeText(options.DecimalSeparator) + "\r\n";
  text += "\r\n";
  text += "Grammar Sequence: " + grammar.GetGrammarSequence() + "\r\n";
  text += "\r\n";
  text += "Grammar Rules Found:\r\n";
  text += options.RuleFrequency ? grammar.RulesFrequencyText(true) : grammar.RulesText();
  text += "\r\n\r\n";
  if (options.StepByStep)
    text += "Step by Step results: \r\n" + grammar.StepText();
  return text;
}

std::vector<std::string> ComplexityGridRow(const TGrammarResults &grammar, const TSequence &sequence,
                                           const std::string &fileName, const std::string &decimalSeparator) {
  const bool ran = grammar.Succeeded();
  // Length and alphabet size come from the sequence, not the grammar, so they are filled even when
  // the run failed.
  return {FileNameOnly(fileName),
          std::to_string(sequence.Count),
          std::to_string(sequence.AlphabetSize),
          ran ? std::to_string(grammar.GetK()) : std::string(),
          ran ? grammar.GetTimeText(decimalSeparator) : std::string(),
          fileName};
}

// The titles must keep the order of the cells in ComplexityGridRow. The list is built on the first
// call and lives until the program ends, so the reference stays valid.
const std::vector<std::string> &ComplexityGridHeader() {
  static const std::vector<std::string> header = {"Sequence", "Length",      "Alphabet Length",
                                                  "K",        "Time Needed", "File Name"};
  return header;
}

// A name that ends in a folder separator gives an empty string.
std::string FileNameOnly(const std::string &fileName) {
  return std::filesystem::path(fileName).filename().string();
}
