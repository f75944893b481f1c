// SPDX-License-Identifier: MIT
#include "app/MainWorkbench.h"

#include "analysis/CalcForm.h"
#include "app/MainForm.h"
#include "matrix/MatrixCommands.h"
#include "project/ProjectForm.h"
#include "project/SelectSequenceForm.h"
#include "project/SequenceForm.h"

#include <QComboBox>

// Serves the features' requests by passing them to the main window, the project window, the
// dialogs or the matrix commands. The long-lived windows are reached through global pointers that
// are checked before use; without the window the answer is an empty value, false or a fixed
// default, or the request is dropped. FMain is used unchecked, because the main window contains
// this object and so outlives each call.
QString TMainWorkbench::AppTitle() const { return FMain->AppTitle; }

QMainWindow *TMainWorkbench::MainWindow() const { return FMain; }

QMdiArea *TMainWorkbench::WorkArea() const { return FMain->WorkArea(); }

QMdiSubWindow *TMainWorkbench::AddChild(TChildForm *form, bool deleteOnClose) {
  return FMain->AddChild(form, deleteOnClose);
}

void TMainWorkbench::StatusBar(int panel, const std::string &text) { FMain->StatusBar(panel, text); }

bool TMainWorkbench::SaveIfFileExists(const std::string &fileName) {
  return FMain->SaveIfFileExists(fileName);
}

// The entries still belong to the main window, so the pointers must not be deleted or used after
// it is gone.
std::vector<QAction *> TMainWorkbench::CommandActions() const {
  return {FMain->Entropy1,
          FMain->GrammaticalComplexity1,
          FMain->AlgorithmicDistance1,
          FMain->SurrogateStatistics1,
          FMain->SymbolStatistics1,
          FMain->ComplexityProfile1,
          FMain->FractionateSequence1,
          FMain->ChangeAlphabet1,
          FMain->MakeSurrogateFiles1,
          FMain->SplitFastaRecords1};
}

std::vector<QAction *> TMainWorkbench::SequenceActions() const {
  return {FMain->GenerateSequence, FMain->OpenSequence};
}

std::vector<std::string> TMainWorkbench::SelectedFiles() const {
  return formProject ? formProject->getSelectedFiles() : std::vector<std::string>();
}

std::string TMainWorkbench::SelectedGroup() const {
  return formProject ? formProject->getSelectedGroup() : std::string();
}

std::vector<std::string> TMainWorkbench::GroupNames() const {
  return formProject ? formProject->getGroupsList() : std::vector<std::string>();
}

std::string TMainWorkbench::DefaultPath() const {
  return formProject ? formProject->getDefaultPath() : std::string();
}

void TMainWorkbench::AddSequence(const std::string &caption, const std::string &fileName) {
  if (formProject)
    formProject->AddSequence(caption, fileName);
}

void TMainWorkbench::AddSequenceToGroup(const std::string &fileName, const std::string &groupCaption) {
  if (formProject)
    formProject->AddSequenceToGroup(fileName, groupCaption);
}

// exec holds the caller until the dialog is closed. After a cancel or an empty choice `files` and
// `group` keep their old values, so they may be read only when the result is true.
bool TMainWorkbench::ChooseSequences(std::vector<std::string> &files, QString &group) {
  if (!FormSelectSequence || FormSelectSequence->exec() != QDialog::Accepted ||
      FormSelectSequence->SelectedSequences.empty())
    return false;
  files = FormSelectSequence->SelectedSequences;
  group = FormSelectSequence->cbSelectGroup->currentText();
  return true;
}

void TMainWorkbench::ShowSequence(const std::vector<std::string> &lines, const std::string &caption,
                                  bool modified) {
  // The form is filled before it is shown. AddChild's default frees it on closing, so no pointer
  // to it is kept.
  auto *form = new TformSequence;
  form->New(lines, caption, modified);
  FMain->AddChild(form);
}

// The window is shown modally, so the call returns only after the user has closed it.
void TMainWorkbench::AskCharacterSets(const QString &caption) {
  if (!formCalc)
    return;
  formCalc->MakeVisible(formCalc->tsCharacters);
  formCalc->setWindowTitle(caption);
  formCalc->exec();
}

TByteSet TMainWorkbench::InvalidCharacters() const {
  // Without the window a caller still gets a usable set.
  return formCalc ? formCalc->getInvalidCharacters() : ExcludedBytes(TCharacterSet::ControlExceptCrLf);
}

void TMainWorkbench::MatrixFromGrid(QObject *owner, TStringGrid &grid, bool buildTree) {
  MatrixCommands::MatrixFromGrid(owner, grid, buildTree);
}
