// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// Picks one group of the open project and some or all of its sequences. It
// keeps its choice from one showing to the next: OK without a new choice
// returns the previous one again, and Cancel leaves it as it was.
class TFormSelectSequence : public QDialog {
  Q_OBJECT
public:
  explicit TFormSelectSequence(QWidget *parent = nullptr);
  ~TFormSelectSequence() override;

  // The full file names of the chosen group, one per line of the list.
  std::vector<std::string> GroupFiles;
  // The result: the full file names of the selected lines, in list order.
  std::vector<std::string> SelectedSequences;

  QComboBox *cbSelectGroup;
  QListWidget *lbSelectSequences;
  QPushButton *ButtonOK;
  QPushButton *ButtonCancel;
  QLabel *LabelCount;

  void cbSelectGroupChange();
  void UpdateSelection();

protected:
  void showEvent(QShowEvent *event) override;
  void done(int result) override;

private:
  // The choice as it was when the dialog was shown, for Cancel.
  struct TRecChoice {
    std::vector<std::string> GroupFiles;
    std::vector<std::string> SelectedSequences;
    QStringList Lines;
    std::vector<int> SelectedLines;
    QStringList GroupEntries;
    int GroupIndex = -1;
  };
  TRecChoice currentChoice() const;
  void restoreChoice(const TRecChoice &choice);

  TRecChoice FShownChoice;
};

// The program's one selection dialog.
extern TFormSelectSequence *FormSelectSequence;
