// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/CellGrid.h"

#include <string>

// Minimum, maximum and mean of the values of the whole matrix, cells
// (1 ... n, 1 ... n). Empty cells and cells that are not numbers count as 0.
struct TRecMatrixStatistics {
  double Min = 0;
  double Max = 0;
  double Avg = 0;
  int Cols = 0;
  int Rows = 0;
};

// Values are read with `decimalSeparator` or ".".
TRecMatrixStatistics MatrixStatistics(const TCellGrid &grid, const std::string &decimalSeparator);
