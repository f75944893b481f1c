// SPDX-License-Identifier: MIT
// The main window's Matrix menu.

#include "matrix/MatrixCommands.h"

#include "matrix/MatrixForm.h"

#include "matrix/MatrixGrid.h"

#include <QTabWidget>

// Both commands open a window without an owner, set its matrix to size 5 and bring the edit tab
// forward.
void MatrixCommands::NewMatrixWindow1Click() {
  TformMatrix *form = TformMatrix::CreateMatrixWindow(nullptr);
  form->setMatrixSize(*form->sgMatrix, 5);
  form->PageControl1->setCurrentWidget(form->tsEditMatrix);
}

// If the file dialog is cancelled, the new window stays open at size 5.
void MatrixCommands::OpenfromTextFile1Click() {
  TformMatrix *form = TformMatrix::CreateMatrixWindow(nullptr);
  form->setMatrixSize(*form->sgMatrix, 5);
  form->PageControl1->setCurrentWidget(form->tsEditMatrix);
  form->openFromTextFile();
}
