// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A block of grid cells, inclusive on all sides, addressed (column, row).
struct TCellRange {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// The cells of a matrix as the computations see them: texts addressed
// (column, row) from 0, with a visible size. Texts written outside the size
// are kept and show again when the grid grows. The matrix window keeps its
// cells in a TMatrixCells, a results grid is read through TStringGridCells,
// and the command-line tool and the tests use TTextGrid.
class TCellGrid {
public:
  virtual ~TCellGrid() = default;

  virtual std::string Cell(int col, int row) const = 0;
  virtual void SetCell(int col, int row, const std::string &text) = 0;
  virtual int ColCount() const = 0;
  virtual int RowCount() const = 0;
  virtual void SetColCount(int count) = 0;
  virtual void SetRowCount(int count) = 0;

  // The cell's value as TryParseNumber reads its text with
  // `decimalSeparator`; false for an empty cell and a text that is no number.
  // A grid that keeps values as numbers answers without the text.
  virtual bool Number(int col, int row, const std::string &decimalSeparator, double &value) const;
  // Writes `value` as FormatFloat writes it with `decimalSeparator`.
  virtual void SetNumber(int col, int row, double value, const std::string &decimalSeparator);
};
