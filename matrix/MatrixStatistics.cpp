// SPDX-License-Identifier: MIT
#include "matrix/MatrixStatistics.h"

namespace {

// Empty cells and texts that are no number count as 0.
double cellValue(const TCellGrid &grid, int col, int row, const std::string &separator) {
  double value = 0;
  return grid.Number(col, row, separator, value) ? value : 0;
}

} // namespace

TRecMatrixStatistics MatrixStatistics(const TCellGrid &grid, const std::string &decimalSeparator) {
  TRecMatrixStatistics stats;
  // The title row and column do not count: a 6 x 6 grid gives 5 and 5.
  stats.Cols = grid.ColCount() - 1;
  stats.Rows = grid.RowCount() - 1;
  const int n = stats.Cols;
  // Without values the result stays all 0, and the division below is never by 0.
  if (n <= 0)
    return stats;
  // Starting from a real cell instead of 0 keeps a matrix of only negative values right: -3 and -1
  // give a maximum of -1.
  const double first = cellValue(grid, 1, 1, decimalSeparator);
  double min = first, max = first, sum = 0;
  for (int row = 1; row <= n; ++row)
    for (int col = 1; col <= n; ++col) {
      const double v = cellValue(grid, col, row, decimalSeparator);
      if (v < min)
        min = v;
      if (v > max)
        max = v;
      sum += v;
    }
  stats.Min = min;
  stats.Max = max;
  // Multiplying as double avoids int overflow, which n = 50000 would cause.
  stats.Avg = sum / (static_cast<double>(n) * n);
  return stats;
}
