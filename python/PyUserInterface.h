// SPDX-License-Identifier: MIT
#pragma once

#include "core/UserInterface.h"

#include <string>
#include <vector>

// The interface the module installs once: it declines every question like
// the console version, and keeps the messages of the computation for the
// thread that started it (the run pool shows a worker's messages on the
// calling thread), so each call turns them into its own exception.
class TPyUserInterface : public TConsoleUserInterface {
public:
  void ShowMessage(const std::string &text) override;
  void ShowError(const std::string &text) override;

  // The messages shown on this thread since the last call, which empties them.
  static std::vector<std::string> TakeMessages();
};
