#pragma once

#include "matrix/CellGrid.h"

#include <string>

// Minimum, maximum and mean of the values of the whole matrix, cells
// (1 ... n, 1 ... n). Empty cells and cells that are not numbers count as 0.
struct TRecMatrixStatistics {
  bool Ok = true;
  int FailCol = 0;  // the cell that passed the number test but did not read
  int FailRow = 0;  // with the locale's decimal separator, when not Ok
  double Min = 0;
  double Max = 0;
  double Avg = 0;
  int Cols = 0;
  int Rows = 0;
};

// `decimalSeparator` is the one the values are read with.
TRecMatrixStatistics MatrixStatistics(const TCellGrid &grid, const std::string &decimalSeparator);
