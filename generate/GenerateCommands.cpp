// SPDX-License-Identifier: MIT
// The Sequence menu's Generate command of the main window.

#include "generate/GenerateCommands.h"

#include "generate/GenerateSequenceForm.h"
#include "workbench/Workbench.h"

#include <QCheckBox>

// Runs the generate dialog modally and, once it is accepted, hands its results to the workbench as
// the two check boxes ask. Without a dialog or workbench nothing opens. The text window gets the
// negated savedOK.
void GenerateCommands::GenerateSequenceExecute() {
  TformGenerateSequence *dialog = formGenerateSequence;
  TWorkbench *workbench = Workbench();
  if (!dialog || !workbench || dialog->exec() != QDialog::Accepted)
    return;
  if (dialog->cbAddToProject->isChecked())
    workbench->AddSequence(dialog->sequenceFileName, dialog->sequenceFullName);
  if (dialog->cbShowInTextWindow->isChecked())
    workbench->ShowSequence(dialog->Generator.Lines(), dialog->sequenceFileName, !dialog->savedOK);
}
