// SPDX-License-Identifier: MIT
#pragma once

// The Sequence menu's Generate command, run by the main window's entry of the same name.
namespace GenerateCommands {

void GenerateSequenceExecute();

} // namespace GenerateCommands
