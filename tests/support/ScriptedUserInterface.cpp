// SPDX-License-Identifier: MIT
#include "ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>

// Plays the user's part: each call logs an event, and a call that needs an answer then takes the
// front entry of a queue. Questions draw on Answers, file dialogs go through nextFiles to
// FileAnswers, and folder, input and font dialogs go through nextText to TextAnswers. The event is
// logged before the queue is looked at, so an unexpected dialog still appears in Events. The
// constructor installs the object with SetUI and the destructor passes nullptr, without bringing
// back an interface that was installed earlier.
TScriptedUserInterface::TScriptedUserInterface() { SetUI(this); }

TScriptedUserInterface::~TScriptedUserInterface() { SetUI(nullptr); }

std::vector<std::string> TScriptedUserInterface::Texts(const std::string &kind) const {
  std::vector<std::string> texts;
  for (const TEvent &event : Events)
    if (event.Kind == kind)
      texts.push_back(event.Text);
  return texts;
}

int TScriptedUserInterface::Beeps() const {
  return static_cast<int>(
      std::count_if(Events.begin(), Events.end(), [](const TEvent &e) { return e.Kind == "beep"; }));
}

// Empties the record only. Answers already queued stay, so a test can drop the events of its setup
// without losing them.
void TScriptedUserInterface::Clear() {
  Events.clear();
  FileDialogs.clear();
}

// One call answers one dialog, however many files it holds; further dialogs take further calls, in
// the same order.
void TScriptedUserInterface::AnswerFiles(std::vector<std::string> files, std::string selectedFilter) {
  FileAnswers.push_back({std::move(files), std::move(selectedFilter)});
}

void TScriptedUserInterface::ShowMessage(const std::string &text) { Events.push_back({"message", text}); }

void TScriptedUserInterface::ShowError(const std::string &text) { Events.push_back({"error", text}); }

// Only Yes gives true, so a queued Cancel counts as no. The queue is shared with AskYesNoCancel:
// answers must be queued in the order the questions come, whichever method asks them.
bool TScriptedUserInterface::AskYesNo(const std::string &text) {
  Events.push_back({"question", text});
  if (Answers.empty()) {
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller still needs a value
    // to go on with.
    ADD_FAILURE() << "unexpected question: " << text;
    return false;
  }
  TAnswer answer = Answers.front();
  Answers.pop_front();
  return answer == TAnswer::Yes;
}

TAnswer TScriptedUserInterface::AskYesNoCancel(const std::string &text) {
  Events.push_back({"question", text});
  if (Answers.empty()) {
    ADD_FAILURE() << "unexpected question: " << text;
    return TAnswer::Cancel;
  }
  TAnswer answer = Answers.front();
  Answers.pop_front();
  return answer;
}

void TScriptedUserInterface::Beep() { Events.push_back({"beep", ""}); }

// The event keeps just the title; the full options go to FileDialogs, where a test can look at
// them. An empty queue gives the same default result that AnswerCancel queues, but with a failure.
TFileDialogResult TScriptedUserInterface::nextFiles(const std::string &kind,
                                                    const TFileDialogOptions &options) {
  Events.push_back({kind, options.Title});
  FileDialogs.push_back(options);
  if (FileAnswers.empty()) {
    ADD_FAILURE() << "unexpected " << kind << " dialog: " << options.Title;
    return {};
  }
  TFileDialogResult answer = FileAnswers.front();
  FileAnswers.pop_front();
  return answer;
}

TFileDialogResult TScriptedUserInterface::OpenFiles(const TFileDialogOptions &options) {
  return nextFiles("open", options);
}

TFileDialogResult TScriptedUserInterface::SaveFile(const TFileDialogOptions &options) {
  return nextFiles("save", options);
}

// A queued nullopt is an answer like any other and is returned without a failure; only an empty
// queue is an error.
std::optional<std::string> TScriptedUserInterface::nextText(const std::string &kind,
                                                            const std::string &text) {
  Events.push_back({kind, text});
  if (TextAnswers.empty()) {
    ADD_FAILURE() << "unexpected " << kind << " dialog: " << text;
    return std::nullopt;
  }
  std::optional<std::string> answer = TextAnswers.front();
  TextAnswers.pop_front();
  return answer;
}

std::optional<std::string> TScriptedUserInterface::ChooseFolder(const std::string &caption,
                                                                const std::string &) {
  return nextText("folder", caption);
}

// Prompt and default text are not recorded or used. A test that wants the default accepted must
// queue that text itself.
std::optional<std::string> TScriptedUserInterface::InputBox(const std::string &caption, const std::string &,
                                                            const std::string &) {
  return nextText("input", caption);
}

// There is no caption here, so the event carries the current font instead.
std::optional<std::string> TScriptedUserInterface::ChooseFont(const std::string &current) {
  return nextText("font", current);
}
