// SPDX-License-Identifier: MIT
#include "transform/FractionateSequenceForm.h"

#include "core/Globals.h"
#include "core/QtUserInterface.h"
#include "core/StringGrid.h"
#include "core/UserInterface.h"
#include "workbench/Workbench.h"
#include "transform/BatchNames.h"
#include "transform/Fractionation.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

// Lets the user cut the first selected file into windows listed in a grid and writes each window
// to a file of its own. FormShow loads that file into sourceSequence and limits the spin boxes to
// its length. Cells confirmed with Enter and changes of the row count then fill in the dependent
// cells through updateEnd, updateLength and showFraction. On saving, runBatch hands the Start,
// Length and target name of each row to TFractionation together with the text loaded by FormShow,
// so FormShow has to run first.
TFormFractionateSequence *FormFractionateSequence = nullptr;

namespace {

QGroupBox *boxed(const QString &caption, QWidget *control, QWidget *parent) {
  auto *box = new QGroupBox(caption, parent);
  auto *layout = new QVBoxLayout(box);
  layout->addWidget(control);
  return box;
}

} // namespace

// Builds the grid with its titles and one row, and the controls below it. Window and Overlap are
// held at 0 until FormShow knows the sequence length.
TFormFractionateSequence::TFormFractionateSequence(QWidget *parent)
    : TBatchDialog(parent, QStringLiteral("Save sequence file to folder")) {
  FormFractionateSequence = this;
  setWindowTitle(QStringLiteral("Fractionate Sequence"));
  resize(620, 440);
  PanelTitle->setText(QStringLiteral("Use Xxx sequence from group Y"));

  gbFractions = new QGroupBox(QStringLiteral("Sequence Fractions"), this);
  auto *fractionsLayout = new QVBoxLayout(gbFractions);
  sgFractions = new TStringGrid(gbFractions);
  sgFractions->SetColCount(6);
  sgFractions->SetRowCount(2);
  sgFractions->SetFixedRows(1);
  sgFractions->SetFixedCols(1);
  sgFractions->SetEditing(true);
  sgFractions->horizontalHeader()->setDefaultSectionSize(50);
  sgFractions->verticalHeader()->setDefaultSectionSize(18);
  // The titles follow the order of the column enum, which the other methods use to address cells,
  // so the two have to change together.
  const char *titles[] = {"", "Start", "End", "Length", "SeqName", "Sequence"};
  for (int c = 0; c < 6; ++c)
    sgFractions->SetCell(c, 0, QString::fromLatin1(titles[c]));
  sgFractions->SetCell(colNumber, 1, QStringLiteral("1"));
  sgFractions->SetCell(colSeqName, 1, QStringLiteral("w1"));
  sgFractions->setColumnWidth(colSeqName, 70);
  sgFractions->setColumnWidth(colSequence, 300);
  sgFractions->installEventFilter(this);
  // Tab leaves the grid for the next control; the arrows move between cells.
  sgFractions->setTabKeyNavigation(false);
  fractionsLayout->addWidget(sgFractions, 1);

  auto *panel = new QHBoxLayout;
  EditLength = new QLineEdit(gbFractions);
  EditLength->setReadOnly(true);
  seCount = new QSpinBox(gbFractions);
  seCount->setRange(1, 1000);
  seCount->setValue(1);
  seWindow = new QSpinBox(gbFractions);
  seWindow->setRange(0, 0);
  seOverlap = new QSpinBox(gbFractions);
  seOverlap->setRange(0, 0);
  for (QWidget *w : {static_cast<QWidget *>(EditLength), static_cast<QWidget *>(seCount),
                     static_cast<QWidget *>(seWindow), static_cast<QWidget *>(seOverlap)})
    w->setMinimumWidth(70);
  panel->addWidget(boxed(QStringLiteral("Length"), EditLength, gbFractions));
  panel->addWidget(boxed(QStringLiteral("Count"), seCount, gbFractions));
  panel->addWidget(boxed(QStringLiteral("Window"), seWindow, gbFractions));
  panel->addWidget(boxed(QStringLiteral("Overlap"), seOverlap, gbFractions));
  auto *side = new QVBoxLayout;
  ButtonClear = new QPushButton(QStringLiteral("Clear"), gbFractions);
  // Enter confirms a grid cell here; with autoDefault off it cannot press Clear as well.
  ButtonClear->setAutoDefault(false);
  cbShowFractions = new QCheckBox(QStringLiteral("Show Sequence Fraction"), gbFractions);
  side->addWidget(ButtonClear, 0, Qt::AlignLeft);
  side->addWidget(cbShowFractions);
  panel->addLayout(side);
  panel->addStretch(1);
  fractionsLayout->addLayout(panel);
  ClientLayout->addWidget(gbFractions);

  // Connected after the setup, because setRange above already moves seCount from 0 to 1, and
  // seCountChanged must not run before Window and Overlap exist.
  connect(seCount, &QSpinBox::valueChanged, this, &TFormFractionateSequence::seCountChanged);
  connect(ButtonClear, &QPushButton::clicked, this, &TFormFractionateSequence::ButtonClearClick);
}

// Clears the global only while it still points to this form, so destroying an older form does not
// hide a newer one.
TFormFractionateSequence::~TFormFractionateSequence() {
  if (FormFractionateSequence == this)
    FormFractionateSequence = nullptr;
}

// Takes over the selection but loads only its first file. With nothing selected the sequence stays
// empty, the limits become 0 and the template has no folder.
void TFormFractionateSequence::FormShow() {
  takeSourceFiles();
  std::string first = sourceFiles.empty() ? std::string() : sourceFiles.front();
  // The template names a full folder even when the project holds a relative name.
  std::filesystem::path path = first.empty() ? std::filesystem::path() : std::filesystem::absolute(first);
  PanelTitle->setText(qs("Use \"" + path.filename().string() + "\" Sequence from group \"" +
                         (Workbench() ? Workbench()->SelectedGroup() : std::string()) + "\""));
  sourceSequence.Clear();
  if (!first.empty()) {
    sourceSequence.LoadFromFile(first);
    ShowFailure(sourceSequence.Failure);
  }
  // QSpinBox holds an int, so a larger count is capped for the limits, while EditLength shows the
  // full count. Lowering a maximum also lowers a value that lies above it.
  int length = static_cast<int>(std::min<std::uint32_t>(sourceSequence.Count, 0x7fffffff));
  seWindow->setMaximum(length);
  seOverlap->setMaximum(length);
  EditLength->setText(QString::number(sourceSequence.Count));
  // The grid is not reset here, so row 1 may still hold a window, whose preview has to come from
  // the newly loaded sequence.
  showFraction(1);
  std::string folder = path.has_parent_path() ? path.parent_path().string() + "/" : std::string();
  setTemplates({folder + "%SeqName%"}, 0);
  setGroups(false);
  sgFractions->setFocus();
}

bool TFormFractionateSequence::cellNumber(int col, int row, std::int64_t &value) const {
  return TFractionation::TryCellToInt(ss(sgFractions->Cells(col, row)), value);
}

// End is inclusive: Start 11 and Length 10 give 20. When either cell is not a number, End keeps
// its old content.
void TFormFractionateSequence::updateEnd(int row) {
  std::int64_t start = 0, length = 0;
  if (cellNumber(colStart, row, start) && cellNumber(colLength, row, length))
    sgFractions->SetCell(colEnd, row, QString::number(start + length - 1));
}

// The reverse of updateEnd: Start 11 and End 20 give Length 10. An End before Start gives zero or
// a negative length, which is shown as it is.
void TFormFractionateSequence::updateLength(int row) {
  std::int64_t start = 0, end = 0;
  if (!cellNumber(colStart, row, start) || !cellNumber(colEnd, row, end))
    return;
  std::int64_t length = end - start + 1;
  sgFractions->SetCell(colLength, row, QString::number(length));
  // The first length worked out also becomes the window for rows generated later; a Window already
  // set is kept. The clamp makes the cast to int valid, and the spin box then applies its own
  // maximum.
  if (seWindow->value() == 0)
    seWindow->setValue(static_cast<int>(std::clamp<std::int64_t>(length, 0, 0x7fffffff)));
}

// Fills the Sequence cell of one row. It leaves the cell untouched when the check box is off or
// when Start or Length is not a number.
void TFormFractionateSequence::showFraction(int row) {
  if (!cbShowFractions->isChecked())
    return;
  std::int64_t start = 0, length = 0;
  if (!cellNumber(colStart, row, start) || !cellNumber(colLength, row, length))
    return;
  // Read from the symbols, so a long sequence is not copied for every row.
  auto [first, count] = TFractionation::FractionRange(sourceSequence.Count, start, length);
  // FractionRange has already cut the window to the sequence, so first + i stays within Symbols;
  // an empty window gives an empty cell.
  QString shown(static_cast<qsizetype>(count), QChar());
  for (std::size_t i = 0; i < count; ++i) {
    // Symbols holds indexes into Alphabet, which gives back the byte of the file.
    std::uint8_t b = sourceSequence.Alphabet[sourceSequence.Symbols[first + i]];
    // One visible character per byte: line breaks and control codes show as a
    // dot, so they do not hide the rest of the cell.
    shown[static_cast<qsizetype>(i)] = b < 32 ? QChar(0x00B7) : QChar(b);
  }
  sgFractions->SetCell(colSequence, row, shown);
}

// Receives the grid's events through the filter installed in the constructor. Only the release of
// Enter or Return starts a recalculation, and the event goes on to the base class in either case.
bool TFormFractionateSequence::eventFilter(QObject *watched, QEvent *event) {
  if (watched == sgFractions && event->type() == QEvent::KeyRelease) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
      sgFractionsKeyUp(key->key());
  }
  return TBatchDialog::eventFilter(watched, event);
}

// The current column decides which cell is derived: after Start or End it is Length, after Length
// it is End. Moving Start therefore keeps End and changes the length of the window.
void TFormFractionateSequence::sgFractionsKeyUp(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter)
    return;
  int row = sgFractions->currentRow();
  int col = sgFractions->currentColumn();
  // Row 0 holds the titles, and currentRow is -1 when no cell is current.
  if (row < 1)
    return;
  if (col == colStart || col == colEnd)
    updateLength(row);
  else if (col == colLength)
    updateEnd(row);
  showFraction(row);
}

// Resizes the grid to the title row plus count rows, then works downwards, because each row is
// derived from the End that updateEnd has just set in the row above.
void TFormFractionateSequence::seCountChanged(int count) {
  sgFractions->SetRowCount(count + 1);
  for (int r = 1; r <= count; ++r) {
    sgFractions->SetCell(colNumber, r, QString::number(r));
    std::int64_t previousEnd = 0;
    // Row 1 finds the title "End" above it, which is no number, so its typed values stay. If it
    // ends at 100, with Window 100 and Overlap 20, row 2 gets Start 81 and End 180. Later rows
    // with a number above them are overwritten, even if typed by hand.
    if (cellNumber(colEnd, r - 1, previousEnd)) {
      sgFractions->SetCell(colStart, r,
                           QString::number(TFractionation::NextStart(previousEnd, seOverlap->value())));
      sgFractions->SetCell(colLength, r, QString::number(seWindow->value()));
      updateEnd(r);
      showFraction(r);
    }
    if (sgFractions->Cells(colSeqName, r).isEmpty())
      sgFractions->SetCell(colSeqName, r, QStringLiteral("w%1").arg(r));
  }
}

void TFormFractionateSequence::ButtonClearClick() {
  for (int r = 1; r < sgFractions->RowCount(); ++r)
    for (int c = colStart; c <= colSequence; ++c)
      sgFractions->SetCell(c, r, QString());
  seCount->setValue(1);
}

std::string TFormFractionateSequence::targetFileName(int row) const {
  return FillTemplate(templateText(),
                      {{"%SeqName%", FileNameValue(ss(sgFractions->Cells(colSeqName, row)))}});
}

std::vector<std::string> TFormFractionateSequence::targetFileNames() const {
  std::vector<std::string> names;
  for (int r = 1; r < sgFractions->RowCount(); ++r)
    names.push_back(targetFileName(r));
  return names;
}

// The name fills %SeqName% in the target, so no row may leave it empty. The first such row is made
// current for the user to correct.
bool TFormFractionateSequence::checkOwn() {
  for (int r = 1; r < sgFractions->RowCount(); ++r)
    if (sgFractions->Cells(colSeqName, r).isEmpty()) {
      sgFractions->setFocus();
      sgFractions->setCurrentCell(r, colSeqName);
      UI().ShowMessage("Invalid sequence name for sequence fraction " + std::to_string(r));
      return false;
    }
  return true;
}

// The selection may hold several files, but only the first is read, so only that one is given as a
// source.
std::vector<std::string> TFormFractionateSequence::batchSources() const {
  if (sourceFiles.empty())
    return {};
  return {sourceFiles.front()};
}

// End is not passed on: Start and Length alone decide what is written. They go as typed text, and
// WriteFractions checks them when it reaches their row.
void TFormFractionateSequence::runBatch(const std::string &group) {
  std::vector<TFractionation::TRecFraction> rows;
  for (int r = 1; r < sgFractions->RowCount(); ++r)
    rows.push_back(
        {ss(sgFractions->Cells(colStart, r)), ss(sgFractions->Cells(colLength, r)), targetFileName(r)});
  std::string report, failed;
  if (TFractionation::WriteFractions(
          sourceSequence.GetText(), rows,
          [&group](const std::string &target) { registerFile(target, group); }, report, failed))
    UI().ShowMessage(report);
  else
    UI().ShowMessage("Error creating sequence " + failed);
}
