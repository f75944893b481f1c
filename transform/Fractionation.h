// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Fractions of one sequence: windows of consecutive bytes, each written as a
// text file of its own.
class TFractionation {
public:
  struct TRecFraction {
    std::string Start; // as typed: a number is checked when the fraction is written
    std::string Length;
    std::string Target;
  };

  // The integers of the fraction table: decimal with an optional sign, or
  // hexadecimal after "$".
  static bool TryCellToInt(const std::string &text, std::int64_t &value);

  // `length` bytes of `text` from position `start` (counted from 1); a start
  // below 1 counts as 1, a start past the end or a negative length gives an
  // empty text, a length past the end stops at the end.
  static std::string FractionText(const std::string &text, std::int64_t start, std::int64_t length);
  // The same window as a first index and a count within a sequence of `size`.
  static std::pair<std::size_t, std::size_t> FractionRange(std::size_t size, std::int64_t start,
                                                           std::int64_t length);

  // The file form of a fraction: its lines (ended by CR, LF or CR LF; a NUL
  // ends the text), each followed by CR LF.
  static std::string FileText(const std::string &fraction);

  // The start of a generated row after a row that ends at `previousEnd`.
  static std::int64_t NextStart(std::int64_t previousEnd, std::int64_t overlap) {
    return previousEnd - overlap + 1;
  }

  // Writes the fractions in order, creating a missing folder one level deep,
  // and tells `registerFile` each written target. Stops at the first row that
  // fails and returns its target in `failedTarget`; `report` lists the files.
  static bool WriteFractions(const std::string &text, const std::vector<TRecFraction> &rows,
                             const std::function<void(const std::string &)> &registerFile,
                             std::string &report, std::string &failedTarget);
};
