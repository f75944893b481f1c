// SPDX-License-Identifier: MIT
#include "workbench/CommandLock.h"

#include "workbench/Workbench.h"

namespace {

bool Locked = false;

} // namespace

TCommandLock::TCommandLock() {
  if (Locked)
    return;
  Locked = true;
  FAcquired = true;
  if (!Workbench())
    return;
  for (QAction *action : Workbench()->CommandActions()) {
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
