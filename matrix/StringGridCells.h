// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/CellGrid.h"

class TStringGrid;

// A string grid (a results window's) seen as the cells of a matrix, for the
// computations.
class TStringGridCells : public TCellGrid {
public:
  explicit TStringGridCells(TStringGrid &grid) : FGrid(grid) {}

  std::string Cell(int col, int row) const override;
  void SetCell(int col, int row, const std::string &text) override;
  int ColCount() const override;
  int RowCount() const override;
  void SetColCount(int count) override;
  void SetRowCount(int count) override;

private:
  TStringGrid &FGrid;
};
