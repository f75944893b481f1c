// SPDX-License-Identifier: MIT
#include "cli/CliUserInterface.h"

#include "cli/CliCommands.h"

// Installs itself through SetUI for its own lifetime and leaves null behind rather than an earlier
// interface, so two instances must not overlap.
TCliUserInterface::TCliUserInterface(std::string command) : FCommand(std::move(command)) { SetUI(this); }

TCliUserInterface::~TCliUserInterface() { SetUI(nullptr); }

void TCliUserInterface::ShowMessage(const std::string &text) { CliFail(FCommand, text); }

void TCliUserInterface::ShowError(const std::string &text) { CliFail(FCommand, "Error: " + text); }
