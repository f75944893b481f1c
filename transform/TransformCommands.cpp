// SPDX-License-Identifier: MIT
#include "transform/TransformCommands.h"

#include "core/UserInterface.h"
#include "workbench/Workbench.h"
#include "transform/ChangeAlphabetForm.h"
#include "transform/FractionateSequenceForm.h"
#include "transform/GenerateSurrogatesForm.h"

// The Edit menu: each dialog works on the project's selection, so an empty
// selection is refused before it opens.

namespace {

bool haveSelection(const std::string &refusal) {
  if (Workbench() && !Workbench()->SelectedFiles().empty())
    return true;
  UI().ShowMessage(refusal);
  return false;
}

} // namespace

void TransformCommands::FractionateSequence1Click() {
  if (FormFractionateSequence && haveSelection("You must select one sequence to fractionate"))
    FormFractionateSequence->exec();
}

void TransformCommands::ChangeAlphabet1Click() {
  if (FormChangeAlphabet && haveSelection("You must select at least one sequence"))
    FormChangeAlphabet->exec();
}

void TransformCommands::MakeSurrogateFiles1Click() {
  if (FormGenerateSurrogates && haveSelection("You must select at least one sequence"))
    FormGenerateSurrogates->exec();
}
