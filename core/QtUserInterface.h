// SPDX-License-Identifier: MIT
#pragma once

#include "core/UserInterface.h"

#include <QString>

// Puts the program's questions and messages on screen through Qt while callers deal only in
// std::string. The two inline helpers at the end convert at that border, with UTF-8 on the
// std::string side.
class QWidget;

// The dialogs of the desktop program, shown over the main window.
class TQtUserInterface : public TUserInterface {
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

private:
  // Looked up anew for each dialog, since the active window changes; null when no window of the
  // program is active.
  static QWidget *parentWindow();
};

inline QString qs(const std::string &text) { return QString::fromStdString(text); }
inline std::string ss(const QString &text) { return text.toStdString(); }
