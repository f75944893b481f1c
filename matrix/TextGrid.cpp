// SPDX-License-Identifier: MIT
#include "matrix/TextGrid.h"

// Stores just the cells that have text, so a missing cell reads as empty and writing an empty text
// erases the entry.
std::string TTextGrid::Cell(int col, int row) const {
  auto it = FCells.find({col, row});
  return it == FCells.end() ? std::string() : it->second;
}

void TTextGrid::SetCell(int col, int row, const std::string &text) {
  if (col < 0 || row < 0)
    return;
  if (text.empty())
    FCells.erase({col, row});
  else
    FCells[{col, row}] = text;
}
