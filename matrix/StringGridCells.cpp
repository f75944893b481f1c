// SPDX-License-Identifier: MIT
#include "matrix/StringGridCells.h"

#include "core/StringGrid.h"

// Passes each call straight to the string grid held by reference, so a change made through the
// matrix shows in that grid at once, and texts are converted between QString and UTF-8
// std::string.
std::string TStringGridCells::Cell(int col, int row) const { return FGrid.Cells(col, row).toStdString(); }

void TStringGridCells::SetCell(int col, int row, const std::string &text) {
  FGrid.SetCell(col, row, QString::fromStdString(text));
}

int TStringGridCells::ColCount() const { return FGrid.ColCount(); }
int TStringGridCells::RowCount() const { return FGrid.RowCount(); }
void TStringGridCells::SetColCount(int count) { FGrid.SetColCount(count); }
void TStringGridCells::SetRowCount(int count) { FGrid.SetRowCount(count); }
