/*
 * Keeps two analysis commands from running at once: the constructor sets one flag shared by all
 * locks and disables the command actions, and the destructor undoes both. A lock made while
 * another is held acquires nothing, so its end leaves the holder's state alone.
 */
#include "analysis/CommandLock.h"

#include "project/MainForm.h"

namespace {

bool Locked = false;

} // namespace

TCommandLock::TCommandLock() {
  if (Locked)
    return;
  Locked = true;
  FAcquired = true;
  if (!FormMain)
    return;
  for (QAction *action : {FormMain->Entropy1, FormMain->GrammaticalComplexity1, FormMain->AlgorithmicDistance1,
                          FormMain->SurrogateStatistics1, FormMain->SymbolStatistics1,
                          FormMain->ComplexityProfile1, FormMain->FractionateSequence1,
                          FormMain->ChangeAlphabet1, FormMain->MakeSurrogateFiles1,
                          FormMain->SplitFastaRecords1}) {
    // An action that was already disabled is restored as disabled.
    FActions.push_back({action, action->isEnabled()});
    action->setEnabled(false);
  }
}

TCommandLock::~TCommandLock() {
  if (!FAcquired)
    return;
  // The main window may be gone when the program closed during the command.
  for (const TRecAction &entry : FActions)
    if (entry.Action)
      entry.Action->setEnabled(entry.Enabled);
  Locked = false;
}

bool TCommandLock::Busy() { return Locked; }
