// SPDX-License-Identifier: MIT
#pragma once

#include "generate/SequenceGenerator.h"

#include <QDialog>

#include <cstdint>
#include <string>

// Ties a set of Qt input widgets to a TSequenceGenerator held by value, so generated lines live as
// long as the dialog object does. The widget texts travel as a TRecGenerateSettings, and the
// outcome is left in public members that outlast the closing of the window. Validation, generation
// and saving are separate steps that share those members, so they depend on being run in that
// order.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The Generate dialog: what to write, the source and its parameters, the
// partition, and the file. On OK it validates, generates, partitions and
// writes; the caller then reads the fields below.
class TformGenerateSequence : public QDialog {
  Q_OBJECT
public:
  explicit TformGenerateSequence(QWidget *parent = nullptr);
  ~TformGenerateSequence() override;

  // The generated lines are Generator.valueList.
  TSequenceGenerator Generator;
  std::string sequenceFileName;
  std::string sequenceFullName;
  // 64 bits wide like the result of ReadWholeNumber, so a length above 2147483647 fits without
  // narrowing.
  std::int64_t sequenceLength = 0;
  const std::string defaultExt = ".txt";
  bool generatedOK = false;
  bool savedOK = false;

  void updateControls();
  // Returns a plain int because ControlState and TRecGenerateSettings::Source take the code in
  // that type.
  int getSourceMode() const;
  bool userInputOK();
  bool GenerateValues();
  void selectAlphabet();
  void SaveSequence();
  // The dialog's fields as the generator takes them.
  TRecGenerateSettings settings() const;

  void ButtonOKClick();
  void ButtonCancelClick();
  void BitBtnFileSaveClick();
  void EditAlphabetSizeChange();

  // None of these pointers has an initialiser, so each is indeterminate until the constructor
  // assigns it.
  QGroupBox *gbOutput;
  // Qt makes sibling radio buttons exclusive by default; output, partition and source buttons
  // therefore need separate parents or button groups, or picking a source would clear the output
  // choice.
  QRadioButton *RadioButtonNumbers;
  QRadioButton *RadioButtonSymbols1perLine;
  QRadioButton *RadioButtonSymbolsAllIn1Line;
  QRadioButton *RadioButtonEmpty;
  QGroupBox *gbSequence;
  QLabel *LabelLength;
  QLineEdit *EditLength;
  QLabel *LabelAlphabetSize;
  QLineEdit *EditAlphabetSize;
  QGroupBox *gbPartition;
  QRadioButton *rbEqualFrequency;
  QRadioButton *rbEqualIntervals;
  QRadioButton *rbMultiplesOfRMS;
  QGroupBox *gbSource;
  QRadioButton *RadioButtonWhiteNoise;
  QRadioButton *RadioButtonExponentialNoise;
  QRadioButton *RadioButtonGaussianNoise;
  QRadioButton *RadioButtonBernoulli;
  QRadioButton *RadioButtonLogisticMap;
  QRadioButton *RadioButtonHenonX;
  QRadioButton *RadioButtonHenonY;
  QRadioButton *RadioButtonLorenzX;
  QRadioButton *RadioButtonLorenzY;
  QRadioButton *RadioButtonLorenzZ;
  QRadioButton *RadioButtonSineWave;
  QLabel *LabelBernoulli_n;
  QLineEdit *EditBernoulli_n;
  QLabel *LabelBernoulli_p;
  QLineEdit *EditBernoulli_p;
  QLabel *LabelLogisticMapR;
  QLineEdit *EditLogisticMapR;
  QLabel *LabelSineWave;
  QLineEdit *EditSineWave;
  QGroupBox *gbAlphabet;
  QComboBox *cbAlphabets;
  QGroupBox *gbSaveSequenceAs;
  QLabel *Label1;
  QLineEdit *EditPath;
  QLabel *Label2;
  QLineEdit *EditFileName;
  QToolButton *BitBtnFileSave;
  QCheckBox *cbShowInTextWindow;
  QCheckBox *cbAddToProject;
  QWidget *PanelLeft;
  QPushButton *ButtonOK;
  QPushButton *ButtonCancel;
  QCheckBox *cbDebugMode;

protected:
  void showEvent(QShowEvent *event) override;
  // QDialog's accept and reject both end in done, so this override sees either way of closing.
  void done(int result) override;

private:
  void FormShow();
  void FormClose();
  void sourceClick();
  TOutputMode outputMode() const;
};

// The program's one Generate dialog.
extern TformGenerateSequence *formGenerateSequence;
