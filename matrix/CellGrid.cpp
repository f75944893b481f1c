// SPDX-License-Identifier: MIT
#include "matrix/CellGrid.h"

#include "core/Globals.h"

// Default number access goes through the cell's text: reading parses what Cell returns, writing
// passes the formatted value to SetCell.
bool TCellGrid::Number(int col, int row, const std::string &decimalSeparator, double &value) const {
  return TryParseNumber(Cell(col, row), decimalSeparator, value);
}

void TCellGrid::SetNumber(int col, int row, double value, const std::string &decimalSeparator) {
  SetCell(col, row, FormatFloat(value, decimalSeparator));
}
