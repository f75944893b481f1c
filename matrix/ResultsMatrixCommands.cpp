// SPDX-License-Identifier: MIT
// The results window's Matrix menu: a square block of its grid goes to a new
// matrix window, or on to a tree as well.

#include "matrix/MatrixCommands.h"

#include "core/StringGrid.h"
#include "matrix/MatrixForm.h"
#include "matrix/MatrixGrid.h"

void MatrixCommands::MatrixFromGrid(QObject *owner, TStringGrid &grid, bool buildTree) {
  TformMatrix *form = TformMatrix::CreateMatrixWindow(owner);
  form->copySelectionFrom(grid);
  if (buildTree)
    form->buildTree();
  else
    form->updateRangeStatistics(*form->sgMatrix);
}
