// SPDX-License-Identifier: MIT
// The Sequence menu's Open and Add to Project commands of the main window.

#include "project/ProjectCommands.h"

#include "core/UserInterface.h"
#include "project/ProjectForm.h"
#include "project/SequenceForm.h"

#include <filesystem>

namespace {

TFileDialogResult chooseSequenceFiles(const std::string &title) {
  TFileDialogOptions options;
  options.Title = title;
  options.InitialDir = formProject ? formProject->getDefaultPath() : std::string();
  options.Filter = "Text files (*.txt *.TXT);;All files (*)";
  options.MultiSelect = true;
  return UI().OpenFiles(options);
}

void addToProject(const std::string &fileName) {
  if (formProject)
    formProject->AddSequence(std::filesystem::path(fileName).filename().string(), fileName);
}

} // namespace

void ProjectCommands::OpenSequenceExecute() {
  // A file that cannot be read has shown its error and is not added; the
  // others go on.
  for (const std::string &fileName : chooseSequenceFiles("Open and Add to Project").Files)
    if (TformSequence::OpenInNewWindow(fileName))
      addToProject(fileName);
}

void ProjectCommands::AddSequenceToProjectExecute() {
  for (const std::string &fileName : chooseSequenceFiles("Add to Project").Files)
    addToProject(fileName);
}
