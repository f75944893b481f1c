// SPDX-License-Identifier: MIT
#pragma once

#include "core/Numbers.h"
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
// when asked for, and the few other texts (titles, words, numbers in other
// shapes) are kept by cell. A number is kept as a value when its text is
// FormatFloat's, or that with zeros after it ("0.50", the fixed decimals of
// other programs), and gives back the same text; every text written outside
// the size is kept, as in any TCellGrid.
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

  // Room for the values of the cells (1 ... n, 1 ... n), ahead of writing
  // them; false, changing nothing, without the memory for it: the cells
  // beyond the room are kept as texts.
  bool Reserve(int n);
  const std::string &DecimalSeparator() const { return FSeparator; }

  // For each column of the size, the row of its longest value text, or -1
  // when it holds no value: what a column must be wide enough for, found
  // without making the texts.
  std::vector<int> LongestValues() const;
  // The cells of the size that hold a text rather than a value.
  std::vector<std::pair<int, int>> TextCells() const;

private:
  // The most decimals a value's text may have, and the room it takes.
  static constexpr int MaxDecimals = 40;
  static constexpr std::size_t TextRoom = FormatFloatSize + 2 * 16 + MaxDecimals;

  static std::uint64_t key(int col, int row);
  bool inBlock(int col, int row) const { return col >= 1 && row >= 1 && col <= FBlock && row <= FBlock; }
  std::size_t at(int col, int row) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(FBlock) +
           static_cast<std::size_t>(col - 1);
  }
  double &value(int col, int row) { return FValues[at(col, row)]; }
  double value(int col, int row) const { return FValues[at(col, row)]; }
  // The text of a value cell written to `out` (TextRoom bytes); its length.
  std::size_t valueText(int col, int row, char *out) const;
  void setValue(int col, int row, double number, int decimals);
  // Room for the values of the square the size makes, when there is memory.
  void growBlock();
  void growTo(int n);
  void eraseText(int col, int row);

  std::string FSeparator;
  int FColCount = 0;
  int FRowCount = 0;
  int FBlock = 0;              // the values cover (1 ... FBlock, 1 ... FBlock)
  std::vector<double> FValues; // row by row; NaN where the cell holds no value
  // Per value, the decimals its text has when more than FormatFloat writes;
  // empty while no value has any.
  std::vector<std::uint8_t> FDecimals;
  std::unordered_map<std::uint64_t, std::string> FTexts; // every other non-empty cell
  std::size_t FBlockTexts = 0;                           // how many of FTexts lie in the block
};
