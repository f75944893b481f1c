// SPDX-License-Identifier: MIT
#pragma once

#include "transform/BatchDialog.h"

class QGroupBox;
class QLineEdit;
class QSpinBox;
class TStringGrid;

// Edit > Change Alphabet: the old alphabet of the selected files in row 0 of
// a grid, one new alphabet per row below it, and the rewriting of every file
// in every new alphabet.
class TFormChangeAlphabet : public TBatchDialog {
  Q_OBJECT
public:
  explicit TFormChangeAlphabet(QWidget *parent = nullptr);
  ~TFormChangeAlphabet() override;

  QGroupBox *gbAlphabets;
  TStringGrid *sgAlphabets;
  QLineEdit *EditOldAlphabetSize;
  QLineEdit *EditSelectedAlphabetSize;
  QSpinBox *SpinEdit1;
  QPushButton *ButtonCopyPrevious;
  QPushButton *ButtonEdit;

  void FormShow() override;
  void sgAlphabetsKeyPress(QChar key);
  void sgAlphabetsKeyDown(int key);
  void sgAlphabetsSelectCell(int col, int row);
  void SpinEdit1Changed(int value);
  void ButtonCopyPreviousClick();
  void ButtonEditClick();

  int newAlphabetSize(int row) const;
  std::string getAlphabetName(int row) const;
  int findAlphabetRow(const QString &name) const;
  std::string targetFileName(std::size_t fileIndex, int row) const;
  std::vector<std::string> targetFileNames() const override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  bool checkOwn() override;
  void runBatch(const std::string &group) override;

private:
  void buildOldAlphabet();
  void editGridCell();
  void showSelectedSize(int row);
  std::vector<std::string> rowCells(int row) const;
};

extern TFormChangeAlphabet *FormChangeAlphabet;
