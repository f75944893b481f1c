// SPDX-License-Identifier: MIT
#include "transform/SplitRecordsForm.h"

#include "core/FastaRecords.h"
#include "core/Globals.h"
#include "core/QtUserInterface.h"
#include "core/UserInterface.h"
#include "transform/TransformCommands.h"
#include "workbench/Workbench.h"
#include "transform/BatchNames.h"
#include "transform/FastaSplit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Splits the selected FASTA files into one file per record. SplitFastaRecords1Click refuses an
// empty selection and then runs the dialog; FormShow takes over the selected files and must come
// before any name is built, since targetFileName indexes sourceFiles. Both targetFileNames and
// runBatch build their names through targetFileName, so a change to the naming there reaches both.
TFormSplitRecords *FormSplitRecords = nullptr;

TFormSplitRecords::TFormSplitRecords(QWidget *parent)
    : TBatchDialog(parent, QStringLiteral("Save sequence file as")) {
  FormSplitRecords = this;
  setWindowTitle(QStringLiteral("Split FASTA records"));
  resize(551, 231);
  ClientLayout->addWidget(new QLabel(
      QStringLiteral(
          "Every record becomes a file of its sequence letters, named by the first word of its header."),
      this));
  ClientLayout->addStretch(1);
}

TFormSplitRecords::~TFormSplitRecords() {
  // Cleared only while it still points to this dialog, so destroying an older instance leaves a
  // newer one reachable.
  if (FormSplitRecords == this)
    FormSplitRecords = nullptr;
}

void TFormSplitRecords::FormShow() {
  takeSourceFiles();
  PanelTitle->setText(qs("Use " + std::to_string(sourceFiles.size()) + " Sequences from group \"" +
                         (Workbench() ? Workbench()->SelectedGroup() : std::string()) + "\""));
  setTemplates({JoinPath("", "%FileName%_%SeqName%.txt")}, 0);
  setGroups(false);
  ButtonSave->setFocus();
}

std::string TFormSplitRecords::targetFileName(std::size_t fileIndex, const std::string &recordName) const {
  // With the file value "a" and the record name "seq1", "%FileName%_%SeqName%.txt" gives
  // "a_seq1.txt".
  return FillTemplate(templateText(),
                      {{"%FileName%", FileNameValue(sourceFiles[fileIndex])}, {"%SeqName%", recordName}});
}

std::vector<std::string> TFormSplitRecords::targetFileNames() const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < sourceFiles.size(); ++i) {
    std::vector<TRecFastaRecord> records;
    std::string error;
    // An unreadable file adds no names; the remaining files are still listed.
    if (!ReadFastaRecords(sourceFiles[i], records, error))
      continue;
    for (const std::string &name : FastaSplit::RecordNames(records))
      names.push_back(targetFileName(i, name));
  }
  return names;
}

void TFormSplitRecords::runBatch(const std::string &group) {
  const FastaSplit::TRecResult result = FastaSplit::WriteRecords(
      sourceFiles,
      [this](std::size_t i, std::size_t, const std::string &name) { return targetFileName(i, name); },
      [&group](const std::string &target) { registerFile(target, group); });
  UI().ShowMessage(FastaSplit::Message(result));
}

void TransformCommands::SplitFastaRecords1Click() {
  // The pointer is null before the dialog is constructed and after it is destroyed.
  if (!FormSplitRecords)
    return;
  if (!Workbench() || Workbench()->SelectedFiles().empty()) {
    UI().ShowMessage("You must select at least one sequence");
    return;
  }
  FormSplitRecords->exec();
}
