// SPDX-License-Identifier: MIT
#include "matrix/MatrixCells.h"

#include "core/Globals.h"
#include "matrix/MatrixText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const double noValue = std::numeric_limits<double>::quiet_NaN();

} // namespace

TMatrixCells::TMatrixCells(std::string decimalSeparator) : FSeparator(std::move(decimalSeparator)) {}

std::uint64_t TMatrixCells::key(int col, int row) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32 | static_cast<std::uint32_t>(row);
}

std::string TMatrixCells::Cell(int col, int row) const {
  if (inBlock(col, row) && !std::isnan(value(col, row)))
    return FormatFloat(value(col, row), FSeparator);
  const auto it = FTexts.find(key(col, row));
  return it == FTexts.end() ? std::string() : it->second;
}

std::size_t TMatrixCells::TextLength(int col, int row) const {
  if (inBlock(col, row) && !std::isnan(value(col, row))) {
    char buffer[FormatFloatSize + 16];
    if (FSeparator.size() <= 16)
      return FormatFloatTo(value(col, row), FSeparator, buffer);
    return FormatFloat(value(col, row), FSeparator).size();
  }
  const auto it = FTexts.find(key(col, row));
  return it == FTexts.end() ? 0 : it->second.size();
}

void TMatrixCells::eraseText(int col, int row) {
  if (FTexts.erase(key(col, row)) && inBlock(col, row))
    --FBlockTexts;
}

void TMatrixCells::SetCell(int col, int row, const std::string &text) {
  if (col < 0 || row < 0)
    return;
  if (inBlock(col, row)) {
    // A number as FormatFloat writes it is kept as its value, which gives
    // the same text back.
    double number = 0;
    if (!text.empty() && ParseDistance(text, FSeparator, number) && FormatFloat(number, FSeparator) == text) {
      value(col, row) = number;
      if (FBlockTexts > 0)
        eraseText(col, row);
      return;
    }
    value(col, row) = noValue;
  }
  if (text.empty()) {
    eraseText(col, row);
    return;
  }
  auto [it, added] = FTexts.insert_or_assign(key(col, row), text);
  if (added && inBlock(col, row))
    ++FBlockTexts;
}

bool TMatrixCells::Number(int col, int row, const std::string &decimalSeparator, double &number) const {
  // The value is what its text reads back as under either separator the
  // text can hold.
  if (inBlock(col, row) && !std::isnan(value(col, row)) &&
      (decimalSeparator == FSeparator || FSeparator == ".")) {
    number = value(col, row);
    return true;
  }
  return TCellGrid::Number(col, row, decimalSeparator, number);
}

void TMatrixCells::SetNumber(int col, int row, double number, const std::string &decimalSeparator) {
  // Near the largest double the 15-digit text may read as no number at all.
  if (!inBlock(col, row) || decimalSeparator != FSeparator || !(std::fabs(number) < 1e308)) {
    TCellGrid::SetNumber(col, row, number, decimalSeparator);
    return;
  }
  // Kept as its text reads back.
  value(col, row) = RoundTo15Digits(number);
  if (FBlockTexts > 0)
    eraseText(col, row);
}

void TMatrixCells::SetColCount(int count) {
  FColCount = std::max(0, count);
  Reserve(std::min(FColCount, FRowCount) - 1);
}

void TMatrixCells::SetRowCount(int count) {
  FRowCount = std::max(0, count);
  Reserve(std::min(FColCount, FRowCount) - 1);
}

void TMatrixCells::Reserve(int n) {
  if (n <= FBlock)
    return;
  std::vector<double> values(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), noValue);
  for (int row = 1; row <= FBlock; ++row)
    std::copy_n(FValues.begin() + static_cast<std::ptrdiff_t>(row - 1) * FBlock, FBlock,
                values.begin() + static_cast<std::ptrdiff_t>(row - 1) * n);
  FValues = std::move(values);
  FBlock = n;
  // Texts of the cells the block now covers stay texts.
  FBlockTexts = 0;
  for (const auto &[cell, text] : FTexts)
    FBlockTexts += inBlock(static_cast<int>(cell >> 32), static_cast<int>(cell & 0xffffffffu));
}
