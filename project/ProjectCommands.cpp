// SPDX-License-Identifier: MIT
// The project commands of the File menu.
#include "project/ProjectCommands.h"

#include "core/UserInterface.h"
#include "project/ProjectFile.h"
#include "project/ProjectForm.h"

void ProjectCommands::NewProject1Click() {
  // Unsaved changes go without a question, as with Open.
  formProject->NewProject();
}

void ProjectCommands::OpenProject1Click() {
  TFileDialogOptions options;
  options.Title = "Open";
  options.Filter = "Quorvant Project (*.qvp);;All files (*)";
  options.InitialDir = formProject->getDefaultPath();
  TFileDialogResult chosen = UI().OpenFiles(options);
  if (chosen.Accepted())
    formProject->OpenProject(chosen.Files.front());
}

void ProjectCommands::SaveProject1Click() {
  // A new project, or one whose file could not be opened, has no file yet.
  if (formProject->isUntitled())
    formProject->SaveProjectAs();
  else
    formProject->SaveProject(formProject->ProjectFileName);
}

void ProjectCommands::SaveProjectAs1Click() { formProject->SaveProjectAs(); }
