// SPDX-License-Identifier: MIT
#include "project/SelectSequenceForm.h"

#include "core/QtUserInterface.h"
#include "project/ProjectForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <filesystem>

// Lets the user pick a group and some of its sequences, and carries that choice over from one
// showing to the next. Each showing refills the groups from formProject and takes a snapshot;
// choosing a group fills GroupFiles and the list together, so that line i of the list stands for
// GroupFiles[i]. UpdateSelection derives SelectedSequences from the selected lines, and any end
// other than OK puts the snapshot back.
TFormSelectSequence *FormSelectSequence = nullptr;

TFormSelectSequence::TFormSelectSequence(QWidget *parent) : QDialog(parent) {
  FormSelectSequence = this;
  setWindowTitle(tr("Select Sequence"));
  setModal(true);
  resize(360, 320);

  auto *layout = new QVBoxLayout(this);
  cbSelectGroup = new QComboBox(this);
  cbSelectGroup->setEditable(false);
  layout->addWidget(cbSelectGroup);
  lbSelectSequences = new QListWidget(this);
  lbSelectSequences->setSelectionMode(QAbstractItemView::MultiSelection);
  layout->addWidget(lbSelectSequences, 1);

  auto *bottom = new QHBoxLayout;
  LabelCount = new QLabel(this);
  bottom->addWidget(LabelCount, 1);
  ButtonOK = new QPushButton(tr("OK"), this);
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(tr("Cancel"), this);
  bottom->addWidget(ButtonOK);
  bottom->addWidget(ButtonCancel);
  layout->addLayout(bottom);

  // The activated signal comes only from the user's own choice. Setting the index in showEvent
  // therefore does not reload the list and select every line again.
  connect(cbSelectGroup, &QComboBox::activated, this, &TFormSelectSequence::cbSelectGroupChange);
  connect(lbSelectSequences, &QListWidget::itemSelectionChanged, this, &TFormSelectSequence::UpdateSelection);
  // Escape ends a QDialog with reject as well.
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  UpdateSelection();
}

// The pointer is cleared only if it still names this dialog, since a dialog made later would have
// taken it over.
TFormSelectSequence::~TFormSelectSequence() {
  if (FormSelectSequence == this)
    FormSelectSequence = nullptr;
}

void TFormSelectSequence::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // The window system sends spontaneous show events, for example after a minimized window is
  // restored. A new snapshot at that point would hold a half-made choice, and Cancel could no
  // longer return to the earlier one.
  if (event->spontaneous())
    return;
  // The groups of the project as it is now; the list still shows the
  // previous choice, which OK returns again.
  const QString chosen = cbSelectGroup->currentIndex() > 0 ? cbSelectGroup->currentText() : QString();
  cbSelectGroup->clear();
  cbSelectGroup->addItem(tr("Select a Group"));
  if (formProject)
    for (const std::string &group : formProject->getGroupsList())
      cbSelectGroup->addItem(qs(group));
  // Index 0 is the prompt, not a group. A chosen group that is no longer in the project gives -1
  // and falls back to the prompt, while the list keeps its lines.
  int index = chosen.isEmpty() ? 0 : cbSelectGroup->findText(chosen, Qt::MatchExactly);
  cbSelectGroup->setCurrentIndex(index < 0 ? 0 : index);
  UpdateSelection();
  FShownChoice = currentChoice();
}

void TFormSelectSequence::done(int result) {
  // Both accept and reject end here. The old choice is restored before the base class closes the
  // dialog and reports its end, so whoever reads the result then finds the restored one.
  if (result != QDialog::Accepted)
    restoreChoice(FShownChoice);
  QDialog::done(result);
}

void TFormSelectSequence::cbSelectGroupChange() {
  GroupFiles = formProject ? formProject->getGroupSequenceList(ss(cbSelectGroup->currentText()))
                           : std::vector<std::string>();
  // Without the blocker, clearing the list and selecting each line would run UpdateSelection every
  // time, partly with lines that do not yet match GroupFiles. One call at the end does it.
  const QSignalBlocker blocker(lbSelectSequences);
  lbSelectSequences->clear();
  for (const std::string &file : GroupFiles) {
    // The line shows only the name without its folder, so two files may look alike; the position,
    // not the text, leads back to the full name.
    auto *line = new QListWidgetItem(qs(std::filesystem::path(file).filename().string()), lbSelectSequences);
    line->setSelected(true);
  }
  UpdateSelection();
}

void TFormSelectSequence::UpdateSelection() {
  SelectedSequences.clear();
  for (int i = 0; i < lbSelectSequences->count(); ++i)
    if (lbSelectSequences->item(i)->isSelected() && i < static_cast<int>(GroupFiles.size()))
      SelectedSequences.push_back(GroupFiles[static_cast<std::size_t>(i)]);
  LabelCount->setText(QStringLiteral("%1 Sequences").arg(SelectedSequences.size()));
}

TFormSelectSequence::TRecChoice TFormSelectSequence::currentChoice() const {
  TRecChoice choice;
  choice.GroupFiles = GroupFiles;
  choice.SelectedSequences = SelectedSequences;
  // Lines and selected positions are stored apart, because the list items themselves are deleted
  // when the list is next cleared.
  for (int i = 0; i < lbSelectSequences->count(); ++i) {
    choice.Lines << lbSelectSequences->item(i)->text();
    if (lbSelectSequences->item(i)->isSelected())
      choice.SelectedLines.push_back(i);
  }
  for (int i = 0; i < cbSelectGroup->count(); ++i)
    choice.GroupEntries << cbSelectGroup->itemText(i);
  choice.GroupIndex = cbSelectGroup->currentIndex();
  return choice;
}

void TFormSelectSequence::restoreChoice(const TRecChoice &choice) {
  // With signals blocked, the selection can be rebuilt without UpdateSelection running on a
  // GroupFiles that still belongs to the abandoned choice. The result and the count are then set
  // directly.
  const QSignalBlocker blockList(lbSelectSequences);
  const QSignalBlocker blockCombo(cbSelectGroup);
  cbSelectGroup->clear();
  cbSelectGroup->addItems(choice.GroupEntries);
  // Filling an empty combo box selects its first entry, so the stored index has to be set after
  // the entries.
  cbSelectGroup->setCurrentIndex(choice.GroupIndex);
  lbSelectSequences->clear();
  lbSelectSequences->addItems(choice.Lines);
  for (int i : choice.SelectedLines)
    lbSelectSequences->item(i)->setSelected(true);
  GroupFiles = choice.GroupFiles;
  SelectedSequences = choice.SelectedSequences;
  LabelCount->setText(QStringLiteral("%1 Sequences").arg(SelectedSequences.size()));
}
