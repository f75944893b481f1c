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

  // The messages told so far in this process: a loader that tells one has
  // not read its file whole, whatever it returns.
  static std::size_t Told();

private:
  std::string FCommand;
};
