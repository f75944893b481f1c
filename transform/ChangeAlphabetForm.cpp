// SPDX-License-Identifier: MIT
#include "transform/ChangeAlphabetForm.h"

#include "core/Globals.h"
#include "core/QtUserInterface.h"
#include "core/StringGrid.h"
#include "core/UserInterface.h"
#include "workbench/Workbench.h"
#include "transform/AlphabetChange.h"
#include "transform/BatchNames.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

// Runs the dialog in which new alphabets are typed into a grid and applied to the selected
// sequence files. Row 0 holds the old symbols, column 0 the alphabet names, and every other cell
// the replacement for the symbol above it. FormShow reads the files and rebuilds row 0; keys and
// buttons then edit the rows below. Save comes from the base class, which calls checkOwn, compares
// the names from targetFileNames with the sources and ends in runBatch, where the rows go to
// TAlphabetChange. This pointer gives the dialog constructed last, until it is destroyed.
TFormChangeAlphabet *FormChangeAlphabet = nullptr;

namespace {

// Cells hold one character per byte.
std::string cellBytes(const QString &text) { return text.toLatin1().toStdString(); }
// Latin-1 maps the bytes 0 to 255 onto the characters with the same codes, so cellBytes gets each
// byte back. The explicit length matters: a code form starts with NUL, where a plain C string
// would end.
QString cellText(const std::string &bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Shows a code form without its leading NUL, which has no glyph of its own.
class TCodeFormDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only the displayed text loses the NUL. The cell keeps it, because OldSymbolByte needs it to
  // tell the code form "#10" from the symbol "#".
  QString displayText(const QVariant &value, const QLocale &locale) const override {
    return QStyledItemDelegate::displayText(value, locale).remove(QChar(0));
  }
};

} // namespace

TFormChangeAlphabet::TFormChangeAlphabet(QWidget *parent)
    : TBatchDialog(parent, QStringLiteral("Save sequence file as")) {
  FormChangeAlphabet = this;
  setWindowTitle(QStringLiteral("Change Alphabet"));
  resize(580, 460);

  gbAlphabets = new QGroupBox(QStringLiteral("Alphabets"), this);
  auto *alphabetsLayout = new QVBoxLayout(gbAlphabets);
  sgAlphabets = new TStringGrid(gbAlphabets);
  sgAlphabets->SetColCount(1);
  // The old alphabet and one new one, in step with the count box, which starts at 1.
  sgAlphabets->SetRowCount(2);
  sgAlphabets->SetFixedRows(1);
  sgAlphabets->horizontalHeader()->setDefaultSectionSize(18);
  sgAlphabets->horizontalHeader()->setMinimumSectionSize(10);
  sgAlphabets->verticalHeader()->setDefaultSectionSize(18);
  sgAlphabets->setColumnWidth(0, 100);
  // A view does not own its delegate, so the grid is also made its parent and deletes it.
  sgAlphabets->setItemDelegate(new TCodeFormDelegate(sgAlphabets));
  // The filter sees key presses before the grid does, so typing fills cells and does not open the
  // grid's own editor.
  sgAlphabets->installEventFilter(this);
  // Tab leaves the grid for the next control; the arrows move between cells.
  sgAlphabets->setTabKeyNavigation(false);
  alphabetsLayout->addWidget(sgAlphabets, 1);

  auto *panel = new QHBoxLayout;
  auto *gbSize = new QGroupBox(QStringLiteral("Size"), gbAlphabets);
  auto *sizeLayout = new QHBoxLayout(gbSize);
  EditOldAlphabetSize = new QLineEdit(gbSize);
  EditOldAlphabetSize->setReadOnly(true);
  EditOldAlphabetSize->setMaximumWidth(50);
  EditSelectedAlphabetSize = new QLineEdit(gbSize);
  EditSelectedAlphabetSize->setReadOnly(true);
  EditSelectedAlphabetSize->setMaximumWidth(50);
  EditSelectedAlphabetSize->setToolTip(QStringLiteral("Size of selected new Alphabet"));
  sizeLayout->addWidget(new QLabel(QStringLiteral("Old"), gbSize));
  sizeLayout->addWidget(EditOldAlphabetSize);
  sizeLayout->addWidget(new QLabel(QStringLiteral("New"), gbSize));
  sizeLayout->addWidget(EditSelectedAlphabetSize);
  panel->addWidget(gbSize);

  auto *gbCount = new QGroupBox(QStringLiteral("Count"), gbAlphabets);
  auto *countLayout = new QVBoxLayout(gbCount);
  SpinEdit1 = new QSpinBox(gbCount);
  SpinEdit1->setRange(1, 1000);
  SpinEdit1->setValue(1);
  countLayout->addWidget(SpinEdit1);
  countLayout->addWidget(new QLabel(QStringLiteral("Number of alphabets"), gbCount));
  panel->addWidget(gbCount);
  panel->addStretch(1);

  ButtonCopyPrevious = new QPushButton(QStringLiteral("= Previous"), gbAlphabets);
  ButtonCopyPrevious->setToolTip(QStringLiteral(
      "Make \"selected cells\" of current alphabet equal to \"corresponding cells\" of previous "
      "alphabet"));
  ButtonEdit = new QPushButton(QStringLiteral("Edit (F2)"), gbAlphabets);
  ButtonEdit->setToolTip(QStringLiteral("Edit current cell"));
  for (QPushButton *button : {ButtonCopyPrevious, ButtonEdit}) {
    button->setAutoDefault(false);
    // Reached by Tab, but a click leaves the focus on the grid they act on.
    button->setFocusPolicy(Qt::TabFocus);
    panel->addWidget(button, 0, Qt::AlignBottom);
  }
  alphabetsLayout->addLayout(panel);
  ClientLayout->addWidget(gbAlphabets);

  // Connected after the range and the value are set, so SpinEdit1Changed does not run during
  // construction.
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TFormChangeAlphabet::SpinEdit1Changed);
  connect(ButtonCopyPrevious, &QPushButton::clicked, this, &TFormChangeAlphabet::ButtonCopyPreviousClick);
  connect(ButtonEdit, &QPushButton::clicked, this, &TFormChangeAlphabet::ButtonEditClick);
  connect(sgAlphabets, &QTableWidget::currentCellChanged, this,
          [this](int row, int col, int previousRow, int) {
            // The signal also comes for moves within a row, which leave the size as it was. It
            // reports the row first, while the handler takes the column first.
            if (row != previousRow)
              sgAlphabetsSelectCell(col, row);
          });
}

TFormChangeAlphabet::~TFormChangeAlphabet() {
  // A dialog constructed later may have taken over the pointer, which must then stay.
  if (FormChangeAlphabet == this)
    FormChangeAlphabet = nullptr;
}

void TFormChangeAlphabet::FormShow() {
  // Must come first: both the title and buildOldAlphabet read sourceFiles.
  takeSourceFiles();
  PanelTitle->setText(qs("Use " + std::to_string(sourceFiles.size()) + " Sequences from group \"" +
                         (Workbench() ? Workbench()->SelectedGroup() : std::string()) + "\""));
  buildOldAlphabet();
  // The current row can be the same as at the last show, and then no signal would refresh the size
  // although the cells have changed.
  showSelectedSize(sgAlphabets->currentRow());
  // Index 1 preselects the template that starts with the alphabet name.
  setTemplates({JoinPath("", "%FileName%_%AlphabetName%.txt"), JoinPath("", "%AlphabetName%_%FileName%.txt")},
               1);
  setGroups(true);
  sgAlphabets->setFocus();
}

void TFormChangeAlphabet::buildOldAlphabet() {
  sgAlphabets->setColumnWidth(0, 100);
  sgAlphabets->SetCell(0, 0, QStringLiteral("Old"));
  sgAlphabets->SetCell(0, 1, QStringLiteral("New_1"));
  // Cutting the grid down to the name column removes the symbol columns of the last show,
  // replacements included. Names from row 2 on stay.
  sgAlphabets->SetColCount(1);
  std::string errors;
  std::vector<std::string> old = TAlphabetChange::BuildOldAlphabet(sourceFiles, errors);
  sgAlphabets->SetColCount(static_cast<int>(old.size()) + 1);
  // Code forms are wider than one character: their columns grow to show them whole.
  const QFontMetrics metrics(sgAlphabets->font());
  // Symbol c stands in column c + 1, after the names; rowCells relies on the same shift.
  for (std::size_t c = 0; c < old.size(); ++c) {
    int col = static_cast<int>(c) + 1;
    sgAlphabets->SetCell(col, 0, cellText(old[c]));
    // The text is measured without its NUL, as it is displayed, and 12 pixels are added. A text 22
    // pixels wide gets 34, and a narrow one at least 18.
    sgAlphabets->setColumnWidth(
        col, std::max(18, metrics.horizontalAdvance(cellText(old[c]).remove(QChar(0))) + 12));
  }
  sgAlphabets->setColumnWidth(0, 100);
  EditOldAlphabetSize->setText(QString::number(old.size()));
  // A current cell already in an alphabet row is kept. Without any old symbols, only column 0 is
  // left to select.
  if (sgAlphabets->currentRow() < 1 || sgAlphabets->currentColumn() < 0)
    sgAlphabets->setCurrentCell(1, old.empty() ? 0 : 1);
  // Shown once the grid is ready, so one unreadable file does not keep the symbols of the others
  // from being used.
  if (!errors.empty())
    UI().ShowMessage(errors);
}

std::vector<std::string> TFormChangeAlphabet::rowCells(int row) const {
  std::vector<std::string> cells;
  // Starts after the name, so index 0 of any row is the cell in column 1 and rows stay parallel.
  // Row 0 gives the old alphabet in the same form.
  for (int c = 1; c < sgAlphabets->ColCount(); ++c)
    cells.push_back(cellBytes(sgAlphabets->Cells(c, row)));
  return cells;
}

int TFormChangeAlphabet::newAlphabetSize(int row) const {
  return TAlphabetChange::NewAlphabetSize(rowCells(row));
}

// Names do not go through cellBytes, since its Latin-1 conversion would lose characters beyond
// that set.
std::string TFormChangeAlphabet::getAlphabetName(int row) const { return ss(sgAlphabets->Cells(0, row)); }

// 0 can mean "not found" because row 0 holds the old symbols and is not searched. With equal names
// the topmost row is returned.
int TFormChangeAlphabet::findAlphabetRow(const QString &name) const {
  for (int r = 1; r < sgAlphabets->RowCount(); ++r)
    if (sgAlphabets->Cells(0, r) == name)
      return r;
  return 0;
}

void TFormChangeAlphabet::showSelectedSize(int row) {
  // The current row is -1 when the grid has no current cell; that and the old row show 0.
  EditSelectedAlphabetSize->setText(QString::number(row >= 1 ? newAlphabetSize(row) : 0));
}

bool TFormChangeAlphabet::eventFilter(QObject *watched, QEvent *event) {
  if (watched == sgAlphabets && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_F2) {
      sgAlphabetsKeyDown(key->key());
      // Returning true ends the event here, so the grid does not act on the same key as well.
      return true;
    }
    QString text = key->text();
    // Accepts a single printable character, the space included. Return, code 13, goes on to the
    // grid, and so do combinations with Ctrl or Alt, which keeps shortcuts working.
    if (text.size() == 1 && text[0] >= QChar(32) && text[0] != QChar(127) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      sgAlphabetsKeyPress(text[0]);
      return true;
    }
  }
  return TBatchDialog::eventFilter(watched, event);
}

void TFormChangeAlphabet::sgAlphabetsKeyPress(QChar key) {
  TGridRect block = sgAlphabets->Selection();
  // The name column is never filled by typing, and the old row never changes.
  if (block.Left < 1 || block.Top < 1)
    return;
  // The whole selected block gets the character. Selecting several columns thus maps several old
  // symbols to one new symbol.
  FillGridSelection(*sgAlphabets, QString(key));
  showSelectedSize(sgAlphabets->currentRow());
}

void TFormChangeAlphabet::sgAlphabetsKeyDown(int key) {
  if (key == Qt::Key_Delete) {
    // Unlike typing, this tests only the top row, so a selection that takes in column 0 is let
    // through. checkOwn refuses an empty name at Save.
    if (sgAlphabets->Selection().Top < 1)
      return;
    ClearGridSelection(*sgAlphabets);
    showSelectedSize(sgAlphabets->currentRow());
  } else if (key == Qt::Key_F2) {
    editGridCell();
  }
}

void TFormChangeAlphabet::sgAlphabetsSelectCell(int, int row) { showSelectedSize(row); }

void TFormChangeAlphabet::SpinEdit1Changed(int value) {
  sgAlphabets->SetRowCount(value + 1);
  // Only empty names are filled, so names already given survive a change of the count. Going from
  // 2 to 4 names the new rows New_3 and New_4.
  for (int r = 1; r <= value; ++r)
    if (sgAlphabets->Cells(0, r).isEmpty())
      sgAlphabets->SetCell(0, r, QStringLiteral("New_%1").arg(r));
  sgAlphabets->setFocus();
}

void TFormChangeAlphabet::editGridCell() {
  int col = sgAlphabets->currentColumn();
  int row = sgAlphabets->currentRow();
  // The old row cannot be edited, and without a current cell there is nothing to edit.
  if (col < 0 || row < 1)
    return;
  std::string current = ss(sgAlphabets->Cells(col, row));
  std::optional<std::string> answer = UI().InputBox("Editing current cell", "Cell value", current);
  // Cancel puts the current text back, so the steps below run the same way for both outcomes.
  QString value = qs(answer ? *answer : current);
  sgAlphabets->SetCell(col, row, value);
  // The search sees the new name already in place, so only a name that an
  // earlier row holds gets the mark.
  if (col == 0) {
    int same = findAlphabetRow(value);
    // If row 1 is New_1 and row 2 is renamed to New_1, the search returns 1 and row 2 becomes
    // "New_1_". A result equal to the row is the cell finding itself.
    if (same != 0 && same != row)
      sgAlphabets->SetCell(col, row, value + QLatin1Char('_'));
  }
  sgAlphabets->setFocus();
}

void TFormChangeAlphabet::ButtonEditClick() {
  editGridCell();
  showSelectedSize(sgAlphabets->currentRow());
}

void TFormChangeAlphabet::ButtonCopyPreviousClick() {
  int row = sgAlphabets->currentRow();
  if (row >= 1) {
    TGridRect block = sgAlphabets->Selection();
    // Columns come from the selection, but only the current row is filled, even if the block is
    // taller. Starting at column 1 or later keeps the name. In row 1 the previous row is the old
    // alphabet, so a printable symbol becomes its own replacement.
    for (int c = std::max(1, block.Left); c <= block.Right; ++c)
      sgAlphabets->SetCell(c, row, sgAlphabets->Cells(c, row - 1));
  }
  showSelectedSize(row);
  sgAlphabets->setFocus();
}

std::string TFormChangeAlphabet::targetFileName(std::size_t fileIndex, int row) const {
  // Source "x.txt" and alphabet "New_1" turn "%AlphabetName%_%FileName%.txt" into "New_1_x.txt".
  return FillTemplate(templateText(), {{"%FileName%", FileNameValue(sourceFiles[fileIndex])},
                                       {"%AlphabetName%", getAlphabetName(row)}});
}

std::vector<std::string> TFormChangeAlphabet::targetFileNames() const {
  std::vector<std::string> names;
  // All alphabets of one source come before the next source, the order in which WriteNewAlphabets
  // writes them.
  for (std::size_t i = 0; i < sourceFiles.size(); ++i)
    for (int r = 1; r < sgAlphabets->RowCount(); ++r)
      names.push_back(targetFileName(i, r));
  return names;
}

bool TFormChangeAlphabet::checkOwn() {
  for (int r = 1; r < sgAlphabets->RowCount(); ++r) {
    // The name is tested before the size, because the size message quotes it.
    if (getAlphabetName(r).empty()) {
      sgAlphabets->setFocus();
      sgAlphabets->setCurrentCell(r, 0);
      UI().ShowMessage("Invalid alphabet name for alphabet " + std::to_string(r));
      return false;
    }
    // A row without replacements would drop every byte and write empty files. Its name cell is
    // made current so that the user sees which row is meant.
    if (newAlphabetSize(r) == 0) {
      sgAlphabets->setFocus();
      sgAlphabets->setCurrentCell(r, 0);
      UI().ShowMessage("Invalid alphabet size for alphabet \"" + getAlphabetName(r) + "\"");
      return false;
    }
  }
  return true;
}

void TFormChangeAlphabet::runBatch(const std::string &group) {
  std::vector<std::string> old = rowCells(0);
  std::vector<TAlphabetChange::TRecAlphabet> alphabets;
  // Row 1 becomes index 0 of the list, so the naming callback below adds 1 to get back to the row.
  for (int r = 1; r < sgAlphabets->RowCount(); ++r)
    alphabets.push_back({getAlphabetName(r), rowCells(r)});
  std::string errors = TAlphabetChange::WriteNewAlphabets(
      sourceFiles, old, alphabets,
      [this](std::size_t i, std::size_t r) { return targetFileName(i, static_cast<int>(r) + 1); },
      [&group](const std::string &target) { registerFile(target, group); });
  // Failed files do not stop the batch, so even the message with errors comes after every pair has
  // been tried. The dialog stays open for another run.
  if (errors.empty())
    UI().ShowMessage("Alphabet changed");
  else
    UI().ShowMessage("Alphabet changed with errors: \r\n" + errors);
}
