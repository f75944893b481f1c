// SPDX-License-Identifier: MIT
#include "analysis/WorkerMessages.h"

// Routes user interface calls by thread: the thread that constructs the object reaches the
// interface it had at that moment, while other threads have their messages queued under a mutex
// and their questions answered at once with a refusal. Deliver, also run by the destructor, shows
// the queue in order of arrival. The earlier interface is held by reference and must outlive this
// object, which has to be destroyed on its own thread after the workers have stopped.
TWorkerMessages::TWorkerMessages() : FPrevious(UI()), FOwner(std::this_thread::get_id()) {}

TWorkerMessages::~TWorkerMessages() { Deliver(); }

void TWorkerMessages::queue(TKind kind, const std::string &text) {
  std::lock_guard lock(FMutex);
  FPending.push_back({kind, text});
}

void TWorkerMessages::Deliver() {
  std::vector<TRecPending> pending;
  {
    std::lock_guard lock(FMutex);
    // Taken out under the lock but shown after it is released, so workers can go on queueing while
    // a message box waits for the user.
    pending.swap(FPending);
  }
  for (const TRecPending &p : pending)
    switch (p.Kind) {
    case TKind::Message: FPrevious.ShowMessage(p.Text); break;
    case TKind::Error: FPrevious.ShowError(p.Text); break;
    case TKind::Beep: FPrevious.Beep(); break;
    }
}

void TWorkerMessages::ShowMessage(const std::string &text) {
  if (onOwner())
    FPrevious.ShowMessage(text);
  else
    queue(TKind::Message, text);
}

void TWorkerMessages::ShowError(const std::string &text) {
  if (onOwner())
    FPrevious.ShowError(text);
  else
    queue(TKind::Error, text);
}

// On a worker the answer is no, without the question being shown or queued, so the worker never
// blocks on a dialog.
bool TWorkerMessages::AskYesNo(const std::string &text) { return onOwner() && FPrevious.AskYesNo(text); }

TAnswer TWorkerMessages::AskYesNoCancel(const std::string &text) {
  return onOwner() ? FPrevious.AskYesNoCancel(text) : TAnswer::Cancel;
}

void TWorkerMessages::Beep() {
  if (onOwner())
    FPrevious.Beep();
  else
    queue(TKind::Beep, {});
}

TFileDialogResult TWorkerMessages::OpenFiles(const TFileDialogOptions &options) {
  // A worker gets a default-constructed result.
  return onOwner() ? FPrevious.OpenFiles(options) : TFileDialogResult{};
}

TFileDialogResult TWorkerMessages::SaveFile(const TFileDialogOptions &options) {
  return onOwner() ? FPrevious.SaveFile(options) : TFileDialogResult{};
}

std::optional<std::string> TWorkerMessages::ChooseFolder(const std::string &caption,
                                                         const std::string &startDir) {
  return onOwner() ? FPrevious.ChooseFolder(caption, startDir) : std::nullopt;
}

std::optional<std::string> TWorkerMessages::InputBox(const std::string &caption, const std::string &prompt,
                                                     const std::string &defaultText) {
  return onOwner() ? FPrevious.InputBox(caption, prompt, defaultText) : std::nullopt;
}

std::optional<std::string> TWorkerMessages::ChooseFont(const std::string &current) {
  return onOwner() ? FPrevious.ChooseFont(current) : std::nullopt;
}
