#include "core/UserInterface.h"
#include "project/MainForm.h"
#include "project/ProjectForm.h"
#include "transform/ChangeAlphabetForm.h"
#include "transform/FractionateSequenceForm.h"
#include "transform/GenerateSurrogatesForm.h"

// The Edit menu: each dialog works on the project's selection, so an empty
// selection is refused before it opens.

namespace {

bool haveSelection(const std::string &refusal) {
  if (formProject && !formProject->getSelectedFiles().empty())
    return true;
  UI().ShowMessage(refusal);
  return false;
}

} // namespace

void TFormMain::FractionateSequence1Click() {
  if (FormFractionateSequence && haveSelection("You must select one sequence to fractionate"))
    FormFractionateSequence->exec();
}

void TFormMain::ChangeAlphabet1Click() {
  if (FormChangeAlphabet && haveSelection("You must select at least one sequence"))
    FormChangeAlphabet->exec();
}

void TFormMain::MakeSurrogateFiles1Click() {
  if (FormGenerateSurrogates && haveSelection("You must select at least one sequence"))
    FormGenerateSurrogates->exec();
}
