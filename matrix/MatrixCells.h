// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/CellGrid.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The cells of a matrix in one flat table, for matrices of thousands of taxa:
// the value cells (1 ... n, 1 ... n) hold doubles, whose texts are made only
// when asked for, and the few other texts (titles, words, numbers not
// written as FormatFloat writes them) are kept by cell. A text stored as a
// value gives back the same text, and every text written outside the size
// is kept, as in any TCellGrid.
class TMatrixCells : public TCellGrid {
public:
  // Values are written and recognised with `decimalSeparator`.
  explicit TMatrixCells(std::string decimalSeparator);

  std::string Cell(int col, int row) const override;
  void SetCell(int col, int row, const std::string &text) override;
  int ColCount() const override { return FColCount; }
  int RowCount() const override { return FRowCount; }
  // Growing the grid makes room for the values of its new square.
  void SetColCount(int count) override;
  void SetRowCount(int count) override;
  bool Number(int col, int row, const std::string &decimalSeparator, double &value) const override;
  void SetNumber(int col, int row, double value, const std::string &decimalSeparator) override;

  // Room for the values of the cells (1 ... n, 1 ... n), ahead of writing them.
  void Reserve(int n);
  const std::string &DecimalSeparator() const { return FSeparator; }

  // For each column of the size, the row of its longest value text, or -1
  // when it holds no value: what a column must be wide enough for, found
  // without making the texts.
  std::vector<int> LongestValues() const;
  // The cells of the size that hold a text rather than a value.
  std::vector<std::pair<int, int>> TextCells() const;

private:
  static std::uint64_t key(int col, int row);
  bool inBlock(int col, int row) const { return col >= 1 && row >= 1 && col <= FBlock && row <= FBlock; }
  double &value(int col, int row) {
    return FValues[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(FBlock) + (col - 1)];
  }
  double value(int col, int row) const {
    return FValues[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(FBlock) + (col - 1)];
  }
  void eraseText(int col, int row);

  std::string FSeparator;
  int FColCount = 0;
  int FRowCount = 0;
  int FBlock = 0;              // the values cover (1 ... FBlock, 1 ... FBlock)
  std::vector<double> FValues; // row by row; NaN where the cell holds no value
  std::unordered_map<std::uint64_t, std::string> FTexts; // every other non-empty cell
  std::size_t FBlockTexts = 0; // how many of FTexts lie in the block
};
