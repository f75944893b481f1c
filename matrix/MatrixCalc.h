// SPDX-License-Identifier: MIT
#pragma once

#include "core/Failure.h"
#include "matrix/CellGrid.h"

#include <string>
#include <vector>

// The cells the calculator works on.
enum class TCalcRange { All, Selected, Upper, Diagonal, Lower };

// Applies "cell := cell <op> operand" (op one of * / + -) to every cell of
// the range, row by row; `selection` is used by TCalcRange::Selected. An
// empty cell counts as 0. A cell that fails is emptied, gives a failure
// ("ERROR. Division by zero" or "ERROR calculating matrix.") and the next
// one is processed; the failures come back in the order of their cells, for
// the caller to show. Values are read with `decimalSeparator` or "." and
// written with `decimalSeparator`.
std::vector<TFailure> CalcRange(TCellGrid &grid, TCalcRange range, const TCellRange &selection, char op,
                                double operand, const std::string &decimalSeparator);
