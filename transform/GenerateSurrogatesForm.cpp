// SPDX-License-Identifier: MIT
#include "transform/GenerateSurrogatesForm.h"

#include "core/Globals.h"
#include "core/Progress.h"
#include "core/QtUserInterface.h"
#include "core/UserInterface.h"
#include "workbench/Workbench.h"
#include "workbench/StatusBarProgress.h"
#include "transform/BatchNames.h"
#include "transform/SurrogateFiles.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

// Asks how many surrogates to make of each selected file and what they should preserve, then has
// TSurrogateFiles write them. FormShow takes over the selection and sets the name template.
// targetFileName fills that template for one file and number, and serves both the list from
// targetFileNames and the writing in runBatch, so the two agree on the names.
TFormGenerateSurrogates *FormGenerateSurrogates = nullptr;

TFormGenerateSurrogates::TFormGenerateSurrogates(QWidget *parent)
    : TBatchDialog(parent, QStringLiteral("Save sequence file as")) {
  FormGenerateSurrogates = this;
  setWindowTitle(QStringLiteral("Generate Surrogates"));
  resize(551, 251);

  auto *panel = new QHBoxLayout;
  panel->addWidget(new QLabel(QStringLiteral("Surrogate Count"), this));
  seCount = new QSpinBox(this);
  seCount->setRange(1, 1000);
  seCount->setValue(10);
  seCount->setMinimumWidth(70);
  panel->addWidget(seCount);
  ButtonCharacters = new QPushButton(QStringLiteral("Characters"), this);
  ButtonCharacters->setAutoDefault(false);
  panel->addWidget(ButtonCharacters);
  panel->addStretch(1);
  ClientLayout->addLayout(panel);

  RadioGroup1 = new QGroupBox(QStringLiteral("Preserve"), this);
  auto *choices = new QGridLayout(RadioGroup1);
  QRadioButton **buttons[] = {&rbOnlySymbols, &rbSymbolFrequencies, &rbPairsAndSymbols,
                              &rbTriplesPairsSymbols};
  // The index is cast to TPreserve for the caption, so the order of buttons has to match the order
  // of its values. They fill two columns: index 2 goes to row 1, column 0.
  for (int i = 0; i < 4; ++i) {
    *buttons[i] =
        new QRadioButton(QString::fromLatin1(PreserveCaption(static_cast<TPreserve>(i))), RadioGroup1);
    choices->addWidget(*buttons[i], i / 2, i % 2);
  }
  rbOnlySymbols->setChecked(true);
  ClientLayout->addWidget(RadioGroup1);
  ClientLayout->addStretch(1);

  connect(ButtonCharacters, &QPushButton::clicked, this, &TFormGenerateSurrogates::ButtonCharactersClick);
}

// A newer form may have taken over the global, which is then left alone.
TFormGenerateSurrogates::~TFormGenerateSurrogates() {
  if (FormGenerateSurrogates == this)
    FormGenerateSurrogates = nullptr;
}

void TFormGenerateSurrogates::FormShow() {
  takeSourceFiles();
  PanelTitle->setText(qs("Use " + std::to_string(sourceFiles.size()) + " Sequences from group \"" +
                         (Workbench() ? Workbench()->SelectedGroup() : std::string()) + "\""));
  setTemplates({JoinPath("", "%FileName%_%SurrogateNumber%.txt")}, 0);
  setGroups(false);
  ButtonSave->setFocus();
}

void TFormGenerateSurrogates::ButtonCharactersClick() {
  if (Workbench())
    Workbench()->AskCharacterSets(QStringLiteral("Select Character Sets for Surrogate Files"));
}

// Here fileIndex must be a valid index into sourceFiles, as it is not checked; number counts from
// 1.
std::string TFormGenerateSurrogates::targetFileName(std::size_t fileIndex, int number) const {
  return FillTemplate(templateText(), {{"%FileName%", FileNameValue(sourceFiles[fileIndex])},
                                       {"%SurrogateNumber%", std::to_string(number)}});
}

// Symbols is the fallback, so rbOnlySymbols needs no test of its own.
TPreserve TFormGenerateSurrogates::getPreserve() const {
  if (rbSymbolFrequencies->isChecked())
    return TPreserve::Frequencies;
  if (rbPairsAndSymbols->isChecked())
    return TPreserve::Pairs;
  return rbTriplesPairsSymbols->isChecked() ? TPreserve::Triples : TPreserve::Symbols;
}

// Lists the surrogates of one file before those of the next: 3 files with a count of 10 give 30
// names, the first ten for the first file.
std::vector<std::string> TFormGenerateSurrogates::targetFileNames() const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < sourceFiles.size(); ++i)
    for (int j = 1; j <= seCount->value(); ++j)
      names.push_back(targetFileName(i, j));
  return names;
}

void TFormGenerateSurrogates::runBatch(const std::string &group) {
  // Without a workbench there is no chosen character set, so the set for control characters except
  // CR and LF is used.
  TByteSet excluded =
      Workbench() ? Workbench()->InvalidCharacters() : ExcludedBytes(TCharacterSet::ControlExceptCrLf);
  TStatusBarProgress progress;
  // The names are made on demand by the first callback, and the second registers a target in the
  // chosen group. Both capture by reference or through this, so they are valid only during this
  // call.
  TSurrogateFiles::TRecResult result = TSurrogateFiles::WriteSurrogates(
      sourceFiles, excluded, seCount->value(), getPreserve(),
      [this](std::size_t i, int j) { return targetFileName(i, j); },
      [&group](const std::string &target) { registerFile(target, group); }, progress);
  UI().ShowMessage(TSurrogateFiles::Message(result));
}
