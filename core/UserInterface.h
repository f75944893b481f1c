// SPDX-License-Identifier: MIT
#pragma once

#include "core/Failure.h"

#include <optional>
#include <string>
#include <vector>

// Every message box, question, beep and file, folder, input or font dialog of
// the program goes through this interface. The GUI installs a Qt version, the
// command-line tool a console version, and the tests a scripted one, so every
// dialog path also runs without a display. Texts are UTF-8.
enum class TAnswer { Yes, No, Cancel };

struct TFileDialogOptions {
  std::string Title;
  std::string Filter; // Qt filter text, entries separated by ";;"
  std::string InitialDir;
  std::string FileName;      // preset name
  std::string DefaultSuffix; // without the dot
  bool MultiSelect = false;
};

struct TFileDialogResult {
  std::vector<std::string> Files; // empty when the user cancelled
  std::string SelectedFilter;
  bool Accepted() const { return !Files.empty(); }
};

class TUserInterface {
public:
  virtual ~TUserInterface() = default;

  virtual void ShowMessage(const std::string &text) = 0;
  // The application's standard error box (conversion errors, failed writes).
  virtual void ShowError(const std::string &text) = 0;
  virtual bool AskYesNo(const std::string &text) = 0;
  virtual TAnswer AskYesNoCancel(const std::string &text) = 0;
  virtual void Beep() = 0;

  virtual TFileDialogResult OpenFiles(const TFileDialogOptions &options) = 0;
  virtual TFileDialogResult SaveFile(const TFileDialogOptions &options) = 0;
  virtual std::optional<std::string> ChooseFolder(const std::string &caption,
                                                  const std::string &startDir) = 0;
  // Returns the entered text, or nothing when the user cancelled.
  virtual std::optional<std::string> InputBox(const std::string &caption, const std::string &prompt,
                                              const std::string &defaultText) = 0;
  // Fonts travel as QFont::toString() texts.
  virtual std::optional<std::string> ChooseFont(const std::string &current) = 0;
};

// Writes messages to standard error and declines every question and dialog:
// the behaviour of a program without anyone at the keyboard.
class TConsoleUserInterface : public TUserInterface {
public:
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
};

// The program-wide interface; the console version until another is installed.
TUserInterface &UI();
// Installs `ui` (not owned); nullptr restores the console version.
void SetUI(TUserInterface *ui);
// Installs `ui` (not owned) for the calling thread alone, in front of the
// program-wide one; nullptr removes it. Worker threads use it, so that work
// started from several threads at once keeps its messages apart.
void SetThreadUI(TUserInterface *ui);
// Shows the message of a failure the computation returned, if there is one.
void ShowFailure(const TOutcome &failure);
