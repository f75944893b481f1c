// The main window's Matrix menu.

#include "matrix/MatrixForm.h"
#include "project/MainForm.h"

#include "core/StringGrid.h"

#include <QTabWidget>

void TFormMain::NewMatrixWindow1Click() {
  TformMatrix *form = TformMatrix::CreateMatrixWindow(this);
  form->setMatrixSize(*form->sgMatrix, 5);
  form->PageControl1->setCurrentWidget(form->tsEditMatrix);
}

void TFormMain::OpenfromTextFile1Click() {
  TformMatrix *form = TformMatrix::CreateMatrixWindow(this);
  form->setMatrixSize(*form->sgMatrix, 5);
  form->PageControl1->setCurrentWidget(form->tsEditMatrix);
  form->openFromTextFile();
}
