// SPDX-License-Identifier: MIT
#pragma once

#include "core/UserInterface.h"

#include <string>

// The messages of the computations during one subcommand: one line each on
// standard error, after "quorvant-cli COMMAND: ", like the command's own.
class TCliUserInterface : public TConsoleUserInterface {
public:
  explicit TCliUserInterface(std::string command);
  ~TCliUserInterface() override;
  void ShowMessage(const std::string &text) override;
  void ShowError(const std::string &text) override;

private:
  std::string FCommand;
};
