// SPDX-License-Identifier: MIT
#pragma once

#include "GrammarSnapshot.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A grammar run with what its report and its Python views need: the
// terminals are bytes, or the values of an integer array.
class TPyGrammar {
public:
  TGrammarSnapshot Grammar;
  bool Integers = false;
  std::vector<std::int64_t> Values;
  std::string Alphabet; // the byte terminals
  std::uint32_t Length = 0;
  std::string FileName;
  std::vector<std::string> CorpusFiles;
  std::string DateText; // of the run, for the report

  // The terminals as bytes or as an int64 array of their values.
  pybind11::object Terminals(const std::vector<TSymbol> &symbols) const;
  // The text of quorvant-cli complexity --report ("." as decimal point).
  std::string Report(bool ruleFrequency) const;
};

// One rule of a grammar, which it keeps alive.
struct TRecPyRule {
  std::shared_ptr<const TPyGrammar> Owner;
  TSymbol Number = 0;
};

template <typename T> pybind11::array_t<T> ToArray(const std::vector<T> &values) {
  pybind11::array_t<T> array(static_cast<pybind11::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), array.mutable_data());
  return array;
}
