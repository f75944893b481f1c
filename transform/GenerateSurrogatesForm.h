// SPDX-License-Identifier: MIT
#pragma once

#include "core/Shuffle.h"
#include "transform/BatchDialog.h"

class QGroupBox;
class QRadioButton;
class QSpinBox;

// Edit > Make Surrogate Files: a number of random surrogates of every
// selected file, each with the length and the symbols of its source and
// what the Preserve choice keeps of it.
class TFormGenerateSurrogates : public TBatchDialog {
  Q_OBJECT
public:
  explicit TFormGenerateSurrogates(QWidget *parent = nullptr);
  ~TFormGenerateSurrogates() override;

  QSpinBox *seCount;
  QPushButton *ButtonCharacters;
  QGroupBox *RadioGroup1;
  QRadioButton *rbOnlySymbols;
  QRadioButton *rbSymbolFrequencies;
  QRadioButton *rbPairsAndSymbols;
  QRadioButton *rbTriplesPairsSymbols;

  TPreserve getPreserve() const;

  void FormShow() override;
  void ButtonCharactersClick();

  std::string targetFileName(std::size_t fileIndex, int number) const;
  std::vector<std::string> targetFileNames() const override;

protected:
  void runBatch(const std::string &group) override;
};

extern TFormGenerateSurrogates *FormGenerateSurrogates;
