// The results window's Matrix menu: a square block of its grid goes to a new
// matrix window, or on to a tree as well.

#include "analysis/ResultsForm.h"

#include "core/StringGrid.h"
#include "core/UserInterface.h"
#include "matrix/MatrixForm.h"

#include <QTabWidget>

namespace {

const char *const squareMessage = "You must select a square matrix greater or equal than 2 x 2";

} // namespace

bool TformResults::isSquareSelection() const {
  TGridRect s = StringGrid1->Selection();
  int cols = s.Right - s.Left + 1, rows = s.Bottom - s.Top + 1;
  return cols == rows && cols >= 2;
}

void TformResults::NewMatrixWindow1Click() {
  // Only while the grid is on the tab that is shown.
  if (PageControl1->currentWidget() != tsGrid)
    return;
  if (!isSquareSelection()) {
    UI().Beep();
    UI().ShowMessage(squareMessage);
    return;
  }
  TformMatrix *form = TformMatrix::CreateMatrixWindow(this);
  form->copySelectionFrom(*StringGrid1);
  form->updateRangeStatistics(*form->sgMatrix);
}

void TformResults::BuildPhylogeneticTree1Click() {
  if (!isSquareSelection()) {
    UI().Beep();
    UI().ShowMessage(squareMessage);
    return;
  }
  TformMatrix *form = TformMatrix::CreateMatrixWindow(this);
  form->copySelectionFrom(*StringGrid1);
  form->buildTree();
}
