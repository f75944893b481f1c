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
  if (formProject->windowTitle() == QStringLiteral("Untitled") || formProject->ProjectFileName.empty())
    SaveProjectAs1Click();
  else
    formProject->SaveProject(formProject->ProjectFileName);
}

void TFormMain::SaveProjectAs1Click() {
  TFileDialogOptions options;
  options.Title = "Save";
  if (!formProject->ProjectFileName.empty())
    options.InitialDir = TProjectFile::FolderOf(formProject->ProjectFileName);
  options.FileName = formProject->ProjectFileName;
  // A name typed without extension still makes a project file.
  options.DefaultSuffix = "qvp";
  TFileDialogResult chosen = UI().SaveFile(options);
  if (!chosen.Accepted())
    return;
  const std::string fileName = chosen.Files.front();
  if (!SaveIfFileExists(fileName))
    return;
  if (formProject->SaveProject(fileName))
    formProject->ProjectFileName = fileName;
}
