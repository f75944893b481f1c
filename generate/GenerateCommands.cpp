// The Sequence menu's Generate command of the main window.

#include "generate/GenerateSequenceForm.h"
#include "project/MainForm.h"
#include "project/ProjectForm.h"
#include "project/SequenceForm.h"

#include <QCheckBox>

void TFormMain::GenerateSequenceExecute() {
  TformGenerateSequence *dialog = formGenerateSequence;
  if (!dialog || dialog->exec() != QDialog::Accepted)
    return;
  if (dialog->cbAddToProject->isChecked() && formProject)
    formProject->AddSequence(dialog->sequenceFileName, dialog->sequenceFullName);
  if (dialog->cbShowInTextWindow->isChecked()) {
    auto *form = new TformSequence;
    form->New(dialog->Generator.Lines(), dialog->sequenceFileName, !dialog->savedOK);
    AddChild(form);
  }
}
