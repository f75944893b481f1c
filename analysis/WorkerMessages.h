// SPDX-License-Identifier: MIT
#pragma once

#include "core/UserInterface.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The user interface of worker threads, which install it with SetThreadUI:
// messages, errors and beeps that code on a worker raises (an engine run's
// failure, "too long" or "out of memory") wait here until the thread that
// made it delivers them through the interface that thread had, since windows
// may only be touched from their own thread. That thread itself talks to its interface
// directly. Questions and dialogs asked on a worker are declined.
class TWorkerMessages : public TUserInterface {
public:
  TWorkerMessages();
  ~TWorkerMessages() override;
  TWorkerMessages(const TWorkerMessages &) = delete;
  TWorkerMessages &operator=(const TWorkerMessages &) = delete;

  // Shows what the workers left; on the installing thread only.
  void Deliver();

  void ShowMessage(const std::string &text) override;
  void ShowError(const std::string &text) override;
  bool AskYesNo(const std::string &text) override;
  TAnswer AskYesNoCancel(const std::string &text) override;
  void Beep() override;
  TFileDialogResult OpenFiles(const TFileDialogOptions &options) override;
  TFileDialogResult SaveFile(const TFileDialogOptions &options) override;
  std::optional<std::string> ChooseFolder(const std::string &caption, const std::string &startDir) override;
  std::optional<std::string> InputBox(const std::string &caption, const std::string &prompt,
                                      const std::string &defaultText) override;
  std::optional<std::string> ChooseFont(const std::string &current) override;

private:
  enum class TKind { Message, Error, Beep };
  struct TRecPending {
    TKind Kind;
    std::string Text;
  };
  bool onOwner() const { return std::this_thread::get_id() == FOwner; }
  void queue(TKind kind, const std::string &text);

  TUserInterface &FPrevious;
  std::thread::id FOwner;
  std::mutex FMutex;
  std::vector<TRecPending> FPending;
};
