// SPDX-License-Identifier: MIT
#include "core/UserInterface.h"

#include <cstdio>

namespace {
// Decides which interface UI() hands out: the calling thread's own if set, otherwise the
// program-wide one, which starts as the console version. Both pointers are borrowed, so an
// installed interface must stay alive until it is replaced.
TConsoleUserInterface consoleUI;
TUserInterface *currentUI = &consoleUI;
thread_local TUserInterface *threadUI = nullptr;
} // namespace

TUserInterface &UI() { return threadUI ? *threadUI : *currentUI; }

void SetThreadUI(TUserInterface *ui) { threadUI = ui; }

void SetUI(TUserInterface *ui) { currentUI = ui ? ui : &consoleUI; }

void ShowFailure(const TOutcome &failure) {
  // An empty outcome shows nothing; a failure goes through UI() and so reaches the calling
  // thread's own interface first.
  if (failure)
    UI().ShowMessage(failure->Message);
}

void TConsoleUserInterface::ShowMessage(const std::string &text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

void TConsoleUserInterface::ShowError(const std::string &text) {
  std::fprintf(stderr, "Error: %s\n", text.c_str());
}

bool TConsoleUserInterface::AskYesNo(const std::string &) { return false; }

TAnswer TConsoleUserInterface::AskYesNoCancel(const std::string &) { return TAnswer::Cancel; }

void TConsoleUserInterface::Beep() {}

// A default result has no files, so Accepted() is false and the caller sees a cancelled dialog.
TFileDialogResult TConsoleUserInterface::OpenFiles(const TFileDialogOptions &) { return {}; }

TFileDialogResult TConsoleUserInterface::SaveFile(const TFileDialogOptions &) { return {}; }

std::optional<std::string> TConsoleUserInterface::ChooseFolder(const std::string &, const std::string &) {
  return std::nullopt;
}

std::optional<std::string> TConsoleUserInterface::InputBox(const std::string &, const std::string &,
                                                           const std::string &) {
  return std::nullopt;
}

std::optional<std::string> TConsoleUserInterface::ChooseFont(const std::string &) { return std::nullopt; }
