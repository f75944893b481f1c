// SPDX-License-Identifier: MIT
#include "workbench/Workbench.h"

namespace {

// Borrowed, never deleted here; passing null to SetWorkbench clears it again.
TWorkbench *Current = nullptr;

} // namespace

TWorkbench *Workbench() { return Current; }

void SetWorkbench(TWorkbench *workbench) { Current = workbench; }
