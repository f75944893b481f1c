// SPDX-License-Identifier: MIT
#include "matrix/MatrixCalc.h"

#include "core/Globals.h"

#include <cmath>

namespace {

// Reads one cell, applies the operation and writes the result back. Each failure adds one entry to
// `failures` and empties the cell, so no old value is left that could pass for a result.
void calcCell(TCellGrid &grid, int col, int row, char op, double operand, const std::string &separator,
              std::vector<TFailure> &failures) {
  double v = 0;
  bool ok = grid.Number(col, row, separator, v) || grid.Cell(col, row).empty();
  double result = 0;
  if (ok) {
    // Only a nonzero value gets the division message: 5 / 0 stops here, while 0 / 0 goes on, gives
    // NaN and ends as the general error.
    if (op == '/' && operand == 0 && v != 0) {
      failures.push_back(FailureOf(0, "ERROR. Division by zero"));
      grid.SetCell(col, row, "");
      return;
    }
    switch (op) {
    case '*': result = v * operand; break;
    case '/': result = v / operand; break;
    case '+': result = v + operand; break;
    case '-': result = v - operand; break;
    default: ok = false;
    }
    // 0 / 0 and overflows give no number.
    ok = ok && std::isfinite(result);
  }
  if (!ok) {
    failures.push_back(FailureOf(0, "ERROR calculating matrix."));
    grid.SetCell(col, row, "");
    return;
  }
  grid.SetNumber(col, row, result, separator);
}

} // namespace

std::vector<TFailure> CalcRange(TCellGrid &grid, TCalcRange range, const TCellRange &selection, char op,
                                double operand, const std::string &decimalSeparator) {
  std::vector<TFailure> failures;
  // Row 0 and column 0 lie outside the values, so a grid of 4 columns gives n = 3. The rows are
  // taken to be as many.
  const int n = grid.ColCount() - 1;
  auto calc = [&](int col, int row) { calcCell(grid, col, row, op, operand, decimalSeparator, failures); };
  switch (range) {
  case TCalcRange::All:
    for (int row = 1; row <= n; ++row)
      for (int col = 1; col <= n; ++col)
        calc(col, row);
    break;
  case TCalcRange::Selected:
    for (int row = selection.Top; row <= selection.Bottom; ++row)
      for (int col = selection.Left; col <= selection.Right; ++col)
        calc(col, row);
    break;
  case TCalcRange::Upper:
    // The last row has no cell right of the diagonal. For n = 3 the (column, row) pairs are (2,
    // 1), (3, 1), (3, 2).
    for (int row = 1; row < n; ++row)
      for (int col = row + 1; col <= n; ++col)
        calc(col, row);
    break;
  case TCalcRange::Diagonal:
    for (int i = 1; i <= n; ++i)
      calc(i, i);
    break;
  case TCalcRange::Lower:
    // This range runs down each column in turn, and its failures come in that order: for n = 3,
    // (1, 2), (1, 3), (2, 3).
    for (int col = 1; col < n; ++col)
      for (int row = col + 1; row <= n; ++row)
        calc(col, row);
    break;
  }
  return failures;
}
