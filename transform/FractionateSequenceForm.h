// SPDX-License-Identifier: MIT
#pragma once

#include "core/Sequences.h"
#include "transform/BatchDialog.h"

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class TStringGrid;

// Edit > Fractionate Sequence: a table of windows over the first selected
// file, typed by hand or generated from a window length and an overlap, each
// written as a sequence file of its own.
class TFormFractionateSequence : public TBatchDialog {
  Q_OBJECT
public:
  explicit TFormFractionateSequence(QWidget *parent = nullptr);
  ~TFormFractionateSequence() override;

  QGroupBox *gbFractions;
  TStringGrid *sgFractions;
  QLineEdit *EditLength;
  QSpinBox *seCount;
  QSpinBox *seWindow;
  QSpinBox *seOverlap;
  QPushButton *ButtonClear;
  QCheckBox *cbShowFractions;

  // The sequence being fractionated: every byte of the file is a symbol.
  TSequence sourceSequence;

  void FormShow() override;
  void sgFractionsKeyUp(int key);
  void seCountChanged(int count);
  void ButtonClearClick();

  void updateEnd(int row);
  void updateLength(int row);
  void showFraction(int row);
  std::string targetFileName(int row) const;
  std::vector<std::string> targetFileNames() const override;

  // The grid's columns.
  enum { colNumber, colStart, colEnd, colLength, colSeqName, colSequence };

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  bool checkOwn() override;
  std::vector<std::string> batchSources() const override;
  void runBatch(const std::string &group) override;

private:
  bool cellNumber(int col, int row, std::int64_t &value) const;
};

extern TFormFractionateSequence *FormFractionateSequence;
