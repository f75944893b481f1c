// SPDX-License-Identifier: MIT
#include "PyGrammar.h"

#include "grammar/ComplexityReport.h"

namespace py = pybind11;

// Turns a stored grammar run into what Python gets. Terminals maps symbol numbers to bytes through
// Alphabet, or to an int64 array through Values when Integers is set; the numbers index those
// tables unchecked, so they must be terminals. Report fills the options from the stored run and
// formats the snapshot.
py::object TPyGrammar::Terminals(const std::vector<TSymbol> &symbols) const {
  if (!Integers) {
    std::string text(symbols.size(), '\0');
    for (std::size_t i = 0; i < symbols.size(); ++i)
      text[i] = Alphabet[symbols[i]];
    return py::bytes(text);
  }
  py::array_t<std::int64_t> array(static_cast<py::ssize_t>(symbols.size()));
  auto out = array.mutable_unchecked<1>();
  for (std::size_t i = 0; i < symbols.size(); ++i)
    out(static_cast<py::ssize_t>(i)) = Values[symbols[i]];
  return array;
}

std::string TPyGrammar::Report(bool ruleFrequency) const {
  TComplexityReportOptions options;
  options.DecimalSeparator = ".";
  options.DateText = DateText;
  options.RuleFrequency = ruleFrequency;
  options.CorpusMode = !CorpusFiles.empty();
  options.CorpusHeader = CorpusHeaderText(CorpusFiles);
  // The report reads the sequence's length only.
  TSequence sequence;
  sequence.Count = Length;
  return ComplexityReportSection(Grammar, sequence, FileName, options);
}
