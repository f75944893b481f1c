// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The modeless progress window of the analyses and batch commands: two
// progress bars, the command's log and a Cancel button that clears
// KeepRunning. Commands read KeepRunning between work items.
class TformWorking : public QWidget {
  Q_OBJECT
public:
  explicit TformWorking(QWidget *parent = nullptr);
  ~TformWorking() override;

  // The start of a command: shows the window, sets KeepRunning, clears the
  // log and sets ProgressBar1 to run from 0 to `total`.
  void Start(int total);
  // Adds a line to the log and repaints it.
  void AddLog(const std::string &line);
  // The end of a command: "Done!" after a complete run; after a cancel a
  // beep, "Canceled!" and the message "Process has been canceled.". Closes
  // the window in both cases; `quiet` only closes it.
  void Finish(bool quiet = false);

  void FormShow();
  void ButtonCancelCloseClick();

  QWidget *PanelProgress1;
  QLabel *LabelProgress1;
  QProgressBar *ProgressBar1;
  QWidget *PanelProgress2;
  QLabel *Label1;
  QProgressBar *ProgressBar2;
  QPlainTextEdit *Memo1;
  QWidget *Panel1;
  QPushButton *ButtonCancelClose;
  // True while the command may go on; false once Cancel was pressed.
  bool KeepRunning = true;

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  bool FPlaced = false;
};

// The program's one progress window.
extern TformWorking *formWorking;
