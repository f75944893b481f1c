// SPDX-License-Identifier: MIT
#pragma once

// The project commands of the File menu and the Sequence menu's Open and Add
// to Project, run by the main window's entries of the same names.
namespace ProjectCommands {

void NewProject1Click();
void OpenProject1Click();
void SaveProject1Click();
void SaveProjectAs1Click();
void OpenSequenceExecute(); // project/SequenceCommands.cpp
void AddSequenceToProjectExecute();

} // namespace ProjectCommands
