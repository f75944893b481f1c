// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/CellGrid.h"

#include <map>
#include <utility>

// A grid of cell texts held in memory.
class TTextGrid : public TCellGrid {
public:
  TTextGrid() = default;
  TTextGrid(int colCount, int rowCount) : FColCount(colCount), FRowCount(rowCount) {}

  std::string Cell(int col, int row) const override;
  void SetCell(int col, int row, const std::string &text) override;
  int ColCount() const override { return FColCount; }
  int RowCount() const override { return FRowCount; }
  // A negative count becomes 0. Lowering the count leaves texts beyond it in the map, and they are
  // in range again once it grows.
  void SetColCount(int count) override { FColCount = count < 0 ? 0 : count; }
  void SetRowCount(int count) override { FRowCount = count < 0 ? 0 : count; }

private:
  // SetCell keeps negative positions and empty texts out, so every entry here has a text to show.
  std::map<std::pair<int, int>, std::string> FCells; // (col, row) -> text
  int FColCount = 0;
  int FRowCount = 0;
};
