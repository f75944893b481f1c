// The project commands of the File menu.
#include "core/UserInterface.h"
#include "project/MainForm.h"
#include "project/ProjectFile.h"
#include "project/ProjectForm.h"

void TFormMain::NewProject1Click() {
  // Unsaved changes go without a question, as with Open.
  formProject->NewProject();
}

void TFormMain::OpenProject1Click() {
  TFileDialogOptions options;
  options.Title = "Open";
  options.Filter = "Quorvant Project (*.qvp);;All files (*)";
  options.InitialDir = formProject->getDefaultPath();
  TFileDialogResult chosen = UI().OpenFiles(options);
  if (chosen.Accepted())
    formProject->OpenProject(chosen.Files.front());
}

void TFormMain::SaveProject1Click() {
  // A new project, or one whose file could not be opened, has no file yet.
  if (formProject->isUntitled())
    formProject->SaveProjectAs();
  else
    formProject->SaveProject(formProject->ProjectFileName);
}

void TFormMain::SaveProjectAs1Click() { formProject->SaveProjectAs(); }
