#pragma once

#include "matrix/CellGrid.h"

#include <string>

// The cells the calculator works on.
enum class TCalcRange { All, Selected, Upper, Diagonal, Lower };

// Applies "cell := cell <op> operand" (op one of * / + -) to every cell of
// the range, row by row; `selection` is used by TCalcRange::Selected. An
// empty cell counts as 0. A cell that fails is emptied after a message
// ("ERROR. Division by zero" or "ERROR calculating matrix.") and the next
// one is processed. Values are read with `decimalSeparator` or "." and
// written with `decimalSeparator`.
void CalcRange(TCellGrid &grid, TCalcRange range, const TCellRange &selection, char op,
               double operand, const std::string &decimalSeparator);
