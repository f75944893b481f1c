// SPDX-License-Identifier: MIT
#pragma once

#include "core/UserInterface.h"

#include <deque>
#include <string>
#include <vector>

// A user interface for tests: it records every message, question, beep and
// dialog, and answers from queues the test fills beforehand. A question or
// dialog with no answer queued fails the test. It installs itself while it
// lives.
class TScriptedUserInterface : public TUserInterface {
public:
  struct TEvent {
    std::string Kind; // message, error, question, beep, open, save, folder, input, font
    std::string Text;
  };

  TScriptedUserInterface();
  ~TScriptedUserInterface() override;

  std::vector<TEvent> Events;
  std::deque<TAnswer> Answers;                        // AskYesNo, AskYesNoCancel
  std::deque<TFileDialogResult> FileAnswers;          // OpenFiles, SaveFile
  std::deque<std::optional<std::string>> TextAnswers; // ChooseFolder, InputBox, ChooseFont
  std::vector<TFileDialogOptions> FileDialogs;        // the options of each file dialog shown

  // Texts of the events of one kind, in order.
  std::vector<std::string> Texts(const std::string &kind) const;
  std::vector<std::string> Messages() const { return Texts("message"); }
  int Beeps() const;
  void Clear();

  // Queues a file dialog answer of one or more files.
  void AnswerFiles(std::vector<std::string> files, std::string selectedFilter = {});
  void AnswerCancel() { FileAnswers.push_back({}); }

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
  TFileDialogResult nextFiles(const std::string &kind, const TFileDialogOptions &options);
  std::optional<std::string> nextText(const std::string &kind, const std::string &text);
};
