#include "cli/CliUserInterface.h"

#include "cli/CliCommands.h"

namespace {
std::size_t told = 0;
} // namespace

std::size_t TCliUserInterface::Told() { return told; }

TCliUserInterface::TCliUserInterface(std::string command) : FCommand(std::move(command)) { SetUI(this); }

TCliUserInterface::~TCliUserInterface() { SetUI(nullptr); }

void TCliUserInterface::ShowMessage(const std::string &text) {
  ++told;
  CliFail(FCommand, text);
}

void TCliUserInterface::ShowError(const std::string &text) {
  ++told;
  CliFail(FCommand, "Error: " + text);
}
