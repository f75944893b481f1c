// SPDX-License-Identifier: MIT
#pragma once

// The matrices of a new matrix window and of its demo.

#include "matrix/MatrixText.h"
#include "matrix/TextGrid.h"

inline TTextGrid newWindow() {
  TTextGrid grid;
  SetMatrixSize(grid, 5);
  return grid;
}

inline TTextGrid demo() {
  TTextGrid grid = newWindow();
  PasteDemo(grid);
  return grid;
}
