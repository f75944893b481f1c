// SPDX-License-Identifier: MIT
#include "transform/BatchDialog.h"

#include "workbench/CommandLock.h"
#include "core/Globals.h"
#include "core/QtUserInterface.h"
#include "core/UserInterface.h"
#include "workbench/Workbench.h"
#include "transform/BatchNames.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the frame shared by the batch dialogs and runs their common Save path. When the dialog is
// shown, the derived FormShow fills it through the helpers here; later edits of the template
// update the preview button and the hint. Save goes through the dialog's own checks, the template,
// the group, the comparison of targets with sources and the command lock, and only then calls
// runBatch. A derived class must return from targetFileNames the same names that its runBatch
// writes, since the preview and the comparison know only those.
TBatchDialog::TBatchDialog(QWidget *parent, const QString &templateCaption) : QDialog(parent) {
  auto *layout = new QVBoxLayout(this);

  PanelTitle = new QLabel(this);
  PanelTitle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Without this the label would not paint its own background, and the tooltip colour set next
  // would not show.
  PanelTitle->setAutoFillBackground(true);
  PanelTitle->setBackgroundRole(QPalette::ToolTipBase);
  PanelTitle->setForegroundRole(QPalette::ToolTipText);
  // The title can contain a group name; as plain text, characters such as "<" are shown and not
  // read as markup.
  PanelTitle->setTextFormat(Qt::PlainText);
  PanelTitle->setMargin(4);
  QFont bold = PanelTitle->font();
  bold.setBold(true);
  PanelTitle->setFont(bold);
  layout->addWidget(PanelTitle);

  // Stays empty here for the derived dialog to fill. Its stretch of 1 gives that part the extra
  // height when the window grows.
  ClientLayout = new QVBoxLayout;
  ClientLayout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(ClientLayout, 1);

  gbSaveSequenceFileAs = new QGroupBox(templateCaption, this);
  auto *templateRow = new QHBoxLayout(gbSaveSequenceFileAs);
  cbSaveSequenceFileAs = new QComboBox(gbSaveSequenceFileAs);
  cbSaveSequenceFileAs->setEditable(true);
  // Return in the box does not add the typed template to the list.
  cbSaveSequenceFileAs->setInsertPolicy(QComboBox::NoInsert);
  cbSaveSequenceFileAs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  cbSaveSequenceFileAs->setMinimumContentsLength(20);
  sbChangeFolder = new QToolButton(gbSaveSequenceFileAs);
  sbChangeFolder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  sbChangeFolder->setToolTip(QStringLiteral("Change folder"));
  ButtonFileNames = new QPushButton(QStringLiteral("File Names"), gbSaveSequenceFileAs);
  ButtonFileNames->setEnabled(false);
  templateRow->addWidget(cbSaveSequenceFileAs, 1);
  templateRow->addWidget(sbChangeFolder);
  templateRow->addWidget(ButtonFileNames);
  layout->addWidget(gbSaveSequenceFileAs);

  auto *bottom = new QHBoxLayout;
  gbAddSequenceToGroup = new QGroupBox(QStringLiteral("Add sequence to group"), this);
  auto *groupRow = new QHBoxLayout(gbAddSequenceToGroup);
  cbAddSequenceToGroup = new QComboBox(gbAddSequenceToGroup);
  cbAddSequenceToGroup->setEditable(true);
  cbAddSequenceToGroup->setInsertPolicy(QComboBox::NoInsert);
  cbAddSequenceToGroup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  groupRow->addWidget(cbAddSequenceToGroup);
  bottom->addWidget(gbAddSequenceToGroup, 1);
  ButtonSave = new QPushButton(QStringLiteral("Save"), this);
  ButtonClose = new QPushButton(QStringLiteral("Close"), this);
  // Return in the boxes must not start a batch.
  ButtonSave->setAutoDefault(false);
  ButtonClose->setAutoDefault(false);
  ButtonFileNames->setAutoDefault(false);
  bottom->addWidget(ButtonSave, 0, Qt::AlignBottom);
  bottom->addWidget(ButtonClose, 0, Qt::AlignBottom);
  layout->addLayout(bottom);

  // This signal also comes when code changes the text, so sbChangeFolderClick needs no update of
  // its own for the button and the hint.
  connect(cbSaveSequenceFileAs, &QComboBox::editTextChanged, this, &TBatchDialog::cbSaveSequenceFileAsChange);
  connect(sbChangeFolder, &QToolButton::clicked, this, &TBatchDialog::sbChangeFolderClick);
  connect(ButtonFileNames, &QPushButton::clicked, this, &TBatchDialog::ButtonFileNamesClick);
  connect(ButtonSave, &QPushButton::clicked, this, &TBatchDialog::ButtonSaveClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TBatchDialog::ButtonCloseClick);
}

void TBatchDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for example when a minimised window is
  // restored. Running FormShow then would reset what the user has entered.
  if (!event->spontaneous())
    FormShow();
}

void TBatchDialog::takeSourceFiles() {
  // The list is a copy, so a later change of the project's selection does not alter a dialog
  // already open. Without a project window it is empty.
  sourceFiles = Workbench() ? Workbench()->SelectedFiles() : std::vector<std::string>{};
}

void TBatchDialog::setTemplates(const std::vector<std::string> &templates, int selected) {
  cbSaveSequenceFileAs->clear();
  for (const std::string &t : templates)
    cbSaveSequenceFileAs->addItem(qs(t));
  // An index out of range leaves the choice the box made itself while it was filled.
  if (selected >= 0 && selected < cbSaveSequenceFileAs->count())
    cbSaveSequenceFileAs->setCurrentIndex(selected);
  // Called directly because clearing an already empty box changes no text and so sends no signal.
  cbSaveSequenceFileAsChange();
}

void TBatchDialog::setGroups(bool selectSecond) {
  std::vector<std::string> groups = Workbench() ? Workbench()->GroupNames() : std::vector<std::string>{};
  cbAddSequenceToGroup->clear();
  for (const std::string &g : groups)
    cbAddSequenceToGroup->addItem(qs(g));
  // Without groups the box is left blank and Save asks for a name. With one group, selectSecond
  // falls back to index 0; with two or more it gives index 1.
  if (groups.empty())
    cbAddSequenceToGroup->setEditText(QString());
  else
    cbAddSequenceToGroup->setCurrentIndex(selectSecond && groups.size() >= 2 ? 1 : 0);
}

std::string TBatchDialog::templateText() const { return ss(cbSaveSequenceFileAs->currentText()); }

std::string TBatchDialog::groupText() const { return ss(cbAddSequenceToGroup->currentText()); }

void TBatchDialog::registerFile(const std::string &fileName, const std::string &group) {
  if (Workbench())
    Workbench()->AddSequenceToGroup(fileName, group);
}

void TBatchDialog::sbChangeFolderClick() {
  std::optional<std::string> folder = UI().ChooseFolder("Target folder for file sequences", std::string());
  // A cancelled or empty choice leaves the template as it is. Otherwise only the folder changes:
  // "/a/%FileName%.txt" moved to "/b" keeps "%FileName%.txt".
  if (folder && !folder->empty())
    cbSaveSequenceFileAs->setEditText(qs(ChangeTemplateFolder(templateText(), CleanFolder(*folder))));
}

void TBatchDialog::cbSaveSequenceFileAsChange() {
  ButtonFileNames->setEnabled(!cbSaveSequenceFileAs->currentText().isEmpty());
  // A long folder does not fit the box; the hint shows the whole template.
  cbSaveSequenceFileAs->setToolTip(cbSaveSequenceFileAs->currentText());
}

void TBatchDialog::ButtonFileNamesClick() { UI().ShowMessage(PreviewText(targetFileNames())); }

void TBatchDialog::ButtonSaveClick() {
  // The dialog's own check comes first and reports its own problem, so nothing more is shown here.
  if (!checkOwn())
    return;
  if (templateText().empty()) {
    // The focus moves before the message, so the user is in the box to be filled once the message
    // is closed.
    cbSaveSequenceFileAs->setFocus();
    UI().ShowMessage("You must select where to save file sequences");
    return;
  }
  std::string group = groupText();
  if (group.empty()) {
    cbAddSequenceToGroup->setFocus();
    UI().ShowMessage("You must select an existing group, or type a new group name to add sequences");
    return;
  }
  // A batch never writes over a file it reads.
  std::string clash = FindSourceTarget(batchSources(), targetFileNames());
  // All targets are compared before the first is written, so a refusal leaves no part of the batch
  // behind.
  if (!clash.empty()) {
    UI().ShowMessage(SourceTargetMessage(clash));
    return;
  }
  // No other command starts while the batch lets the toolkit process events.
  TCommandLock lock;
  // If the lock is not obtained, Save ends without a message and the dialog stays open. The lock
  // is a local object, so it lasts until runBatch has returned.
  if (!lock.Acquired())
    return;
  runBatch(group);
}

void TBatchDialog::ButtonCloseClick() { reject(); }
