// SPDX-License-Identifier: MIT
#pragma once

#include "core/Sequences.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// The options of every analysis, one tab per analysis; a command shows only
// the tabs that concern it. The one instance lives for the whole run, so its
// choices stay as the user left them.
class TformCalc : public QDialog {
  Q_OBJECT
public:
  explicit TformCalc(QWidget *parent = nullptr);
  ~TformCalc() override;

  // Shows the tabs that belong to `page` (one of the ts* tabs below), hides
  // the others and makes `page` the active tab. The Characters tab is always
  // shown; the corpus group only with the Complexity and Distances sets.
  void MakeVisible(QWidget *page);
  // The byte values the chosen character set excludes.
  TByteSet getInvalidCharacters() const;
  // All 256 byte values.
  TByteSet getValidCharacters() const;
  // The corpus files chosen in the selection dialog when "Add a Corpus" is
  // checked, otherwise an empty list.
  std::vector<std::string> getCorpusFiles() const;
  // The sequences last chosen for the corpus.
  std::vector<std::string> CorpusFiles;
  // The folder of the K cache when "Keep K values in a cache folder" is
  // checked, otherwise empty.
  std::string getKCacheFolder() const;

  void FormShow();
  void cbStepByStepClick();
  void verifyGetStepByStepResults();
  void cbAddCorpusClick();
  void cbKCacheClick();
  void ButtonOKClick();
  void ButtonCancelClick();

  QLabel *PanelTitle;
  QTabWidget *PageControl1;
  QWidget *tsCharacters;
  QComboBox *cbValidCharacters;
  QComboBox *cbInvalidCharacters;
  QWidget *tsEntropy;
  QCheckBox *cbShannonEntropy;
  QWidget *tsGrammar;
  QRadioButton *rbTalvorn;
  QRadioButton *rbShortest;
  QRadioButton *rbLongest;
  QRadioButton *rbMaximum;
  QCheckBox *cbStepByStep;
  QCheckBox *cbRuleFrequency;
  QGroupBox *gbCorpus;
  QCheckBox *cbAddCorpus;
  QLabel *PanelCorpus;
  QWidget *tsDistances;
  QCheckBox *CheckBoxAlgorithmDistance;
  QCheckBox *CheckBoxRelativeDistance;
  QCheckBox *CheckBoxSimilarityFactor;
  QCheckBox *cbKCache;
  QLabel *LabelKCache;
  // Bootstrap support of the d tree's groups: 0 replicates is off; block
  // length 0 is each sequence's default.
  QGroupBox *gbSupport;
  QSpinBox *seSupportReplicates;
  QSpinBox *seSupportBlock;
  QComboBox *cbSupportMethod;
  QWidget *tsSurrogateStatistics;
  QSpinBox *seCount;
  QComboBox *cbPreserve;
  QCheckBox *cbAddEntropyValues;
  QCheckBox *cbAddExceptionalWords;
  QLabel *LabelMaxWordLength;
  QSpinBox *seMaxWordLength;
  QPushButton *ButtonOK;
  QPushButton *ButtonCancel;

protected:
  void showEvent(QShowEvent *event) override;
};

// The program's one options dialog.
extern TformCalc *formCalc;
