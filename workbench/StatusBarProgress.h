// SPDX-License-Identifier: MIT
#pragma once

#include "core/Progress.h"
#include "workbench/Workbench.h"

// Progress of work that shows only status texts: they go to the main
// window's status bar, which repaints at once.
class TStatusBarProgress : public TProgress {
public:
  void Status(int panel, const std::string &text) override {
    if (TWorkbench *workbench = Workbench())
      workbench->StatusBar(panel, text);
  }
};
