#include "matrix/MatrixStatistics.h"

#include "core/Globals.h"
#include "matrix/MatrixText.h"

namespace {

// False when the cell passes the number test but the separator does not read it.
bool cellValue(const TCellGrid &grid, int col, int row, const std::string &separator,
               double &value) {
  value = 0;
  std::string text = grid.Cell(col, row);
  if (text.empty() || !IsNumber(text))
    return true;
  return TryParseFloat(text, separator, value);
}

} // namespace

TRecMatrixStatistics MatrixStatistics(const TCellGrid &grid, const std::string &decimalSeparator) {
  TRecMatrixStatistics stats;
  stats.Cols = grid.ColCount() - 1;
  stats.Rows = grid.RowCount() - 1;
  const int n = stats.Cols;
  if (n <= 0)
    return stats;
  double first = 0;
  if (!cellValue(grid, 1, 1, decimalSeparator, first)) {
    stats.Ok = false;
    stats.FailCol = stats.FailRow = 1;
    return stats;
  }
  double min = first, max = first, sum = 0;
  for (int row = 1; row <= n; ++row)
    for (int col = 1; col <= n; ++col) {
      double v = 0;
      if (!cellValue(grid, col, row, decimalSeparator, v)) {
        stats.Ok = false;
        stats.FailCol = col;
        stats.FailRow = row;
        return stats;
      }
      if (v < min)
        min = v;
      if (v > max)
        max = v;
      sum += v;
    }
  stats.Min = min;
  stats.Max = max;
  stats.Avg = sum / (static_cast<double>(n) * n);
  return stats;
}
