// SPDX-License-Identifier: MIT
#include "workbench/ChildForm.h"

#include <QCloseEvent>

// Lets CloseQuery decide whether a close request is accepted or ignored.
void TChildForm::closeEvent(QCloseEvent *event) {
  if (CloseQuery())
    event->accept();
  else
    event->ignore();
}
