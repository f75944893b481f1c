// SPDX-License-Identifier: MIT
#include "matrix/MatrixForm.h"

#include "workbench/ResultsForm.h"
#include "core/Globals.h"
#include "core/QtUserInterface.h"
#include "core/StringGrid.h"
#include "core/UserInterface.h"
#include "matrix/MatrixCommands.h"
#include "workbench/Workbench.h"
#include "matrix/MatrixCalc.h"
#include "matrix/MatrixGrid.h"
#include "matrix/MatrixModel.h"
#include "matrix/MatrixStatistics.h"
#include "matrix/MatrixText.h"
#include "matrix/Newick.h"
#include "matrix/PhylipText.h"
#include "matrix/PhyloTree.h"
#include "matrix/StringGridCells.h"
#include "matrix/TreeDrawing.h"
#include "matrix/TreeValues.h"
#include "matrix/TreeRooting.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <new>
#include <thread>

namespace {

// Builds and runs a window that holds one matrix and draws trees from it. Edits, pastes, files and
// the calculator all change the model behind sgMatrix, larger changes inside a batch that ends
// before columns are fitted, statistics read or messages shown. Keys and mouse releases arrive
// through eventFilter, which passes them to small handlers that return true to swallow a key. The
// build tab only holds settings: buildTree reads them into phyloTree, fills it from the model,
// checks it, and showTree draws it in a separate results window.
const QStringList imageSizes = {"100", "200", "300", "400", "500", "600", "800", "1000", "1200"};
// Suggestions only: the label width box is editable and takes any whole number from 0 to 10000.
const QStringList labelWidths = {"25", "50", "100", "150", "200", "250", "300", "350", "400"};

QLineEdit *readOnlyEdit(QWidget *parent) {
  auto *edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  return edit;
}

std::string fileNameOnly(const std::string &fileName) {
  return std::filesystem::path(fileName).filename().string();
}

// The lines of a matrix text, as PasteText counts them.
int lineCount(const std::string &text) {
  // Counts a CR LF pair once, at its LF, and a lone CR or LF as a break of its own. A title line
  // and five rows give 6, from which the callers reserve 6 - 1 = 5.
  int lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      ++lines;
  // A last line without a break still counts: "a\r\nb" has one break and gives 2, while "a\n"
  // gives 1. An empty text gives 0.
  return text.empty() || text.back() == '\n' || text.back() == '\r' ? lines : lines + 1;
}

// Without a workbench the file dialogs get an empty starting folder.
std::string defaultPath() { return Workbench() ? Workbench()->DefaultPath() : std::string(); }

// Moves a new child window back into the work area where it would stick out.
void keepInside(QMdiSubWindow *window) {
  // Uses the workbench unchecked, so call it only where one is known to exist, as both callers do.
  const QSize area = Workbench()->WorkArea()->viewport()->size();
  QPoint at = window->pos();
  // The outer max wins when the window is larger than the area. With an area 800 wide, a window of
  // 300 at x = 650 moves to 500, and one of 900 gets min(x, -100), then 0, so its left edge stays
  // visible.
  at.setX(std::max(0, std::min(at.x(), area.width() - window->width())));
  at.setY(std::max(0, std::min(at.y(), area.height() - window->height())));
  window->move(at);
}

} // namespace

TformMatrix::TformMatrix(QWidget *parent) : TChildForm(parent) { FormCreate(); }

// Defined here because the header only forward-declares TPhyloTree, and the unique_ptr needs the
// complete type to delete it.
TformMatrix::~TformMatrix() = default;

// The order matters: the grid comes first, then the tabs whose fields its signals write to, and
// last the starting values, some of which fire those signals.
void TformMatrix::FormCreate() {
  setWindowTitle(QStringLiteral("Matrix"));
  resize(620, 460);
  phyloTree = std::make_unique<TPhyloTree>();

  PageControl1 = new QTabWidget(this);
  tsEditMatrix = new QWidget;
  tsBuildTree = new QWidget;
  PageControl1->addTab(tsEditMatrix, QStringLiteral("Edit Matrix"));
  PageControl1->addTab(tsBuildTree, QStringLiteral("Build Tree"));
  // The fixed height keeps the tabs at their natural size, so that extra window height goes to the
  // grid, which has the stretch.
  PageControl1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  sgMatrix = new TMatrixGrid(this);
  sgMatrix->setGridStyle(Qt::SolidLine);
  // Two filters are needed: the grid itself receives the keys, while mouse events go to its
  // viewport.
  sgMatrix->installEventFilter(this);
  sgMatrix->viewport()->installEventFilter(this);
  // The signal gives row before column, but the handlers here take column first.
  connect(sgMatrix, &TMatrixGrid::currentCellChanged, this, [this](int row, int col) {
    sgMatrixSelectCell(col, row);
    // The current cell follows a drag: the range stays shown until the release.
    if (QApplication::mouseButtons() & Qt::LeftButton)
      sgMatrixMouseMove();
  });
  // Selection changes made without the left button, by keyboard for instance, leave the range text
  // alone.
  connect(sgMatrix->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (QApplication::mouseButtons() & Qt::LeftButton)
      sgMatrixMouseMove();
  });

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PageControl1);
  layout->addWidget(sgMatrix, 1);

  createEditMatrixTab();
  createBuildTreeTab();
  createMenu();

  // The settings a new window starts with.
  sgMatrix->SetFixedCols(1);
  sgMatrix->SetFixedRows(1);
  cbOperator->setCurrentIndex(0);
  // Entry 2 of imageSizes, so a new picture is 300 by 300.
  cbImageWidth->setCurrentIndex(2);
  cbImageHeight->setCurrentIndex(2);
  // The box still holds 0, so this is a change and fires SpinEdit1Changed, which gives the grid
  // its first size and fills the statistics. With an equal value no signal would come.
  SpinEdit1->setValue(5);
  // Comes after the sizing, and puts the current cell just past the fixed title row and column.
  sgMatrix->setCurrentCell(1, 1);
}

// Creates the range, statistics and calculator groups and the line for editing the current cell.
// The calculator and the edit line have no buttons: their keys are caught by eventFilter.
void TformMatrix::createEditMatrixTab() {
  gbRange = new QGroupBox(QStringLiteral("Range"), tsEditMatrix);
  rbAll = new QRadioButton(QStringLiteral("All Matrix"), gbRange);
  rbSelected = new QRadioButton(QStringLiteral("Selected"), gbRange);
  rbUpper = new QRadioButton(QStringLiteral("Upper"), gbRange);
  rbDiagonal = new QRadioButton(QStringLiteral("Diagonal"), gbRange);
  rbLower = new QRadioButton(QStringLiteral("Lower"), gbRange);
  // Radio buttons with the same parent exclude each other, so exactly one range is chosen at a
  // time.
  rbAll->setChecked(true);
  auto *rangeLayout = new QGridLayout(gbRange);
  rangeLayout->addWidget(rbAll, 0, 0);
  rangeLayout->addWidget(rbSelected, 1, 0);
  rangeLayout->addWidget(rbUpper, 0, 1);
  rangeLayout->addWidget(rbDiagonal, 1, 1);
  rangeLayout->addWidget(rbLower, 2, 1);

  gbRangeStatistics = new QGroupBox(QStringLiteral("Range Statistics"), tsEditMatrix);
  Label1 = new QLabel(QStringLiteral("Size"), gbRangeStatistics);
  EditSize = readOnlyEdit(gbRangeStatistics);
  SpinEdit1 = new QSpinBox(gbRangeStatistics);
  SpinEdit1->setRange(0, 1000);
  // Set before the signal is connected below, so it does not resize the grid while the tab is half
  // built.
  SpinEdit1->setValue(0);
  Label2 = new QLabel(QStringLiteral("Min"), gbRangeStatistics);
  Label3 = new QLabel(QStringLiteral("Max"), gbRangeStatistics);
  Label4 = new QLabel(QStringLiteral("Avg"), gbRangeStatistics);
  EditMin = readOnlyEdit(gbRangeStatistics);
  EditMax = readOnlyEdit(gbRangeStatistics);
  EditAvg = readOnlyEdit(gbRangeStatistics);
  auto *statsLayout = new QGridLayout(gbRangeStatistics);
  statsLayout->addWidget(Label1, 0, 0);
  statsLayout->addWidget(EditSize, 0, 1);
  statsLayout->addWidget(SpinEdit1, 0, 2);
  statsLayout->addWidget(Label2, 1, 0);
  statsLayout->addWidget(EditMin, 1, 1, 1, 2);
  statsLayout->addWidget(Label3, 2, 0);
  statsLayout->addWidget(EditMax, 2, 1, 1, 2);
  statsLayout->addWidget(Label4, 3, 0);
  statsLayout->addWidget(EditAvg, 3, 1, 1, 2);
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TformMatrix::SpinEdit1Changed);

  gbCalc = new QGroupBox(QStringLiteral("Calc for each cell in Range"), tsEditMatrix);
  Label5 = new QLabel(QStringLiteral("Cell = Cell "), gbCalc);
  cbOperator = new QComboBox(gbCalc);
  cbOperator->addItems({"*", "/", "+", "-"});
  cbOperator->installEventFilter(this);
  EditCalc = new QLineEdit(QStringLiteral("0"), gbCalc);
  EditCalc->installEventFilter(this);
  Label6 = new QLabel(QStringLiteral("Press [Intro] to calc cells"), gbCalc);
  Label6->setAutoFillBackground(true);
  QPalette info = Label6->palette();
  // Borrows the tooltip colours of the palette, so the hint follows the user's colour scheme.
  info.setColor(QPalette::Window, info.color(QPalette::ToolTipBase));
  info.setColor(QPalette::WindowText, info.color(QPalette::ToolTipText));
  Label6->setPalette(info);
  Label6->setMargin(3);
  auto *calcLayout = new QGridLayout(gbCalc);
  calcLayout->addWidget(Label5, 0, 0);
  calcLayout->addWidget(cbOperator, 0, 1);
  calcLayout->addWidget(EditCalc, 0, 2);
  calcLayout->addWidget(Label6, 1, 0, 1, 3);
  calcLayout->setRowStretch(2, 1);

  Panel1 = new QWidget(tsEditMatrix);
  cbRange = new QComboBox(Panel1);
  // The box has no entries and serves as a display. It must be editable for setEditText to show
  // free text, and its line edit is made read-only so that the user cannot type there.
  cbRange->setEditable(true);
  cbRange->lineEdit()->setReadOnly(true);
  cbRange->setMinimumContentsLength(22);
  EditCurrentCell = new QLineEdit(Panel1);
  EditCurrentCell->installEventFilter(this);
  cbFixTitles = new QCheckBox(QStringLiteral("Fix titles"), Panel1);
  // Matches the one fixed row and column that FormCreate sets. The slot hangs on clicked, which
  // setChecked does not emit, so a change from code would not reach the grid.
  cbFixTitles->setChecked(true);
  connect(cbFixTitles, &QCheckBox::clicked, this, &TformMatrix::cbFixTitlesClick);
  auto *panelLayout = new QHBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(cbRange);
  panelLayout->addWidget(EditCurrentCell, 1);
  panelLayout->addWidget(cbFixTitles);

  auto *groups = new QHBoxLayout;
  groups->addWidget(gbRange);
  groups->addWidget(gbRangeStatistics);
  groups->addWidget(gbCalc, 1);
  auto *tab = new QVBoxLayout(tsEditMatrix);
  tab->setContentsMargins(4, 4, 4, 4);
  tab->addLayout(groups);
  tab->addWidget(Panel1);
}

// Nothing on this tab is connected to a handler. The settings take effect the next time buildTree
// reads them, and a picture already shown does not change.
void TformMatrix::createBuildTreeTab() {
  Panel2 = new QLabel(QStringLiteral(" Build the Phylogenetic Tree from the Distance Matrix"), tsBuildTree);
  Panel2->setAutoFillBackground(true);
  QPalette info = Panel2->palette();
  info.setColor(QPalette::Window, info.color(QPalette::ToolTipBase));
  info.setColor(QPalette::WindowText, info.color(QPalette::ToolTipText));
  Panel2->setPalette(info);
  Panel2->setMargin(3);

  gbMethod = new QGroupBox(QStringLiteral("Method"), tsBuildTree);
  rbUPGMA = new QRadioButton(QStringLiteral("UPGMA"), gbMethod);
  rbUPGMA->setToolTip(QStringLiteral("Unweighted Pair Group Method"));
  rbUPGMA->setChecked(true);
  rbWPGMA = new QRadioButton(QStringLiteral("WPGMA"), gbMethod);
  rbWPGMA->setToolTip(QStringLiteral("Weighted Pair Group Method with Arithmetic mean"));
  rbNeighborJoining = new QRadioButton(QStringLiteral("Neighbor Joining"), gbMethod);
  rbNeighborJoining->setToolTip(
      QStringLiteral("Unrooted tree with branch lengths, drawn rooted at the last join"));
  auto *methodLayout = new QVBoxLayout(gbMethod);
  methodLayout->addWidget(rbUPGMA);
  methodLayout->addWidget(rbWPGMA);
  methodLayout->addWidget(rbNeighborJoining);
  cbMidpointRoot = new QCheckBox(QStringLiteral("Midpoint root"), gbMethod);
  cbMidpointRoot->setToolTip(
      QStringLiteral("Root the tree in the middle of its longest path between two taxa"));
  methodLayout->addWidget(cbMidpointRoot);
  methodLayout->addStretch(1);

  GroupBox2 = new QGroupBox(QStringLiteral("Image size"), tsBuildTree);
  Label7 = new QLabel(QStringLiteral("Width"), GroupBox2);
  cbImageWidth = new QComboBox(GroupBox2);
  cbImageWidth->addItems(imageSizes);
  Label8 = new QLabel(QStringLiteral("Height"), GroupBox2);
  cbImageHeight = new QComboBox(GroupBox2);
  cbImageHeight->addItems(imageSizes);
  cbShowNodeLabel = new QCheckBox(QStringLiteral("Show node label"), GroupBox2);
  Label11 = new QLabel(QStringLiteral("Label width"), GroupBox2);
  cbLabelWidth = new QComboBox(GroupBox2);
  cbLabelWidth->setEditable(true);
  cbLabelWidth->addItems(labelWidths);
  // Entry 1 of labelWidths, a width of 50.
  cbLabelWidth->setCurrentIndex(1);
  // The validator still lets unfinished input such as an empty text stand, so buildTree checks the
  // value again.
  cbLabelWidth->setValidator(new QIntValidator(0, 10000, cbLabelWidth));
  auto *sizeLayout = new QGridLayout(GroupBox2);
  sizeLayout->addWidget(Label7, 0, 0);
  sizeLayout->addWidget(cbImageWidth, 0, 1);
  sizeLayout->addWidget(Label8, 0, 2);
  sizeLayout->addWidget(cbImageHeight, 0, 3);
  sizeLayout->addWidget(cbShowNodeLabel, 1, 0, 1, 2);
  sizeLayout->addWidget(Label11, 1, 2);
  sizeLayout->addWidget(cbLabelWidth, 1, 3);
  cbToScale = new QCheckBox(QStringLiteral("Branch lengths to scale"), GroupBox2);
  cbFitToTree = new QCheckBox(QStringLiteral("Fit to the tree"), GroupBox2);
  cbFitToTree->setToolTip(QStringLiteral("A row for every taxon and room for the longest name"));
  sizeLayout->addWidget(cbToScale, 2, 0, 1, 2);
  sizeLayout->addWidget(cbFitToTree, 2, 2, 1, 2);

  Label9 = new QLabel(QStringLiteral("Title"), tsBuildTree);
  EditTreeTitle = new QLineEdit(QStringLiteral("Phylogenetic Tree"), tsBuildTree);
  Label10 = new QLabel(QStringLiteral("Subtitle"), tsBuildTree);
  EditTreeSubTitle = new QLineEdit(tsBuildTree);
  auto *titles = new QGridLayout;
  titles->addWidget(Label9, 0, 0);
  titles->addWidget(EditTreeTitle, 0, 1);
  titles->addWidget(Label10, 1, 0);
  titles->addWidget(EditTreeSubTitle, 1, 1);

  auto *groups = new QHBoxLayout;
  groups->addWidget(gbMethod);
  groups->addWidget(GroupBox2);
  groups->addLayout(titles, 1);
  auto *tab = new QVBoxLayout(tsBuildTree);
  tab->setContentsMargins(4, 4, 4, 4);
  tab->addWidget(Panel2);
  tab->addLayout(groups);
  tab->addStretch(1);
}

void TformMatrix::createMenu() {
  // The window is the menu's parent, so the pointer MergedMenus hands out is valid only as long as
  // the window lives.
  Matrix1 = new QMenu(QStringLiteral("Matrix"), this);
  PastefromClipboard1 = Matrix1->addAction(QStringLiteral("Paste from Clipboard"));
  PasteDemo1 = Matrix1->addAction(QStringLiteral("Paste Demo"));
  Matrix1->addSeparator();
  NewMatrixWindow1 = Matrix1->addAction(QStringLiteral("New Matrix Window"));
  OpenfromTextFile1 = Matrix1->addAction(QStringLiteral("Open from Text File"));
  SavetoTextFile1 = Matrix1->addAction(QStringLiteral("Save to Text File"));
  Matrix1->addSeparator();
  BuildPhylogeneticTree1 = Matrix1->addAction(QStringLiteral("Build Phylogenetic Tree"));
  connect(PastefromClipboard1, &QAction::triggered, this, &TformMatrix::PastefromClipboard1Click);
  connect(PasteDemo1, &QAction::triggered, this, &TformMatrix::PasteDemo1Click);
  connect(NewMatrixWindow1, &QAction::triggered, this, &TformMatrix::NewMatrixWindow1Click);
  connect(OpenfromTextFile1, &QAction::triggered, this, &TformMatrix::OpenfromTextFile1Click);
  connect(SavetoTextFile1, &QAction::triggered, this, &TformMatrix::SavetoTextFile1Click);
  connect(BuildPhylogeneticTree1, &QAction::triggered, this, &TformMatrix::BuildPhylogeneticTree1Click);
}

QList<TMergedMenu> TformMatrix::MergedMenus() const { return {{4, Matrix1}}; }

// Returns the form for the caller to fill. The caller must not delete it: the subwindow or,
// without a workbench, closing the window takes care of that.
TformMatrix *TformMatrix::CreateMatrixWindow(QObject *owner) {
  auto *form = new TformMatrix;
  if (TWorkbench *workbench = Workbench()) {
    QMdiSubWindow *window = workbench->AddChild(form);
    // A maximized window already fills the work area and must not be moved.
    if (!window->isMaximized())
      keepInside(window);
    if (owner && owner != static_cast<QObject *>(workbench->MainWindow())) {
      // Becomes null when the subwindow is deleted, so an owner that goes later finds nothing to
      // close.
      QPointer<QMdiSubWindow> guarded(window);
      connect(owner, &QObject::destroyed, window, [guarded] {
        if (guarded)
          guarded->close();
      });
    }
  } else {
    // A top-level window has no parent to delete it, so it deletes itself on closing.
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (owner)
      connect(owner, &QObject::destroyed, form, &QWidget::close);
    form->show();
  }
  return form;
}

// Qt sends a show event each time the window reappears, but the first-show work must run once. The
// flag is set before FormShow, so a show event arriving during it does not start it again.
void TformMatrix::showEvent(QShowEvent *event) {
  TChildForm::showEvent(event);
  if (!FShown) {
    FShown = true;
    FormShow();
  }
}

// Focus on the grid lets the user type numbers at once, which sgMatrixKeyPress passes on to the
// edit line.
void TformMatrix::FormShow() {
  updateRangeStatistics(*sgMatrix);
  sgMatrix->setFocus();
}

// --- grid editing, statistics and calculator ---

void TformMatrix::setMatrixSize(TMatrixGrid &grid, int n) {
  {
    // The inner block ends the batch before the statistics are read.
    TMatrixModel::TBatch batch(grid.Matrix());
    SetMatrixSize(grid.Matrix(), n);
  }
  updateRangeStatistics(*sgMatrix);
}

// Takes its figures from the whole model; the buttons of the Range group play no part. The result
// is true on every path, so buildTree goes on after calling it.
bool TformMatrix::updateRangeStatistics(TMatrixGrid &grid) {
  TRecMatrixStatistics stats = MatrixStatistics(grid.Matrix(), DecimalSeparator());
  EditMin->setText(qs(FloatToStr(stats.Min)));
  EditMax->setText(qs(FloatToStr(stats.Max)));
  EditAvg->setText(qs(FloatToStr(stats.Avg)));
  // Columns come first: 6 columns and 4 rows show as "6 x 4".
  EditSize->setText(QStringLiteral("%1 x %2").arg(stats.Cols).arg(stats.Rows));
  return true;
}

// The operand is parsed before anything else, so a text that is not a number is reported and
// leaves the matrix as it was.
void TformMatrix::calcRange(TMatrixGrid &grid) {
  double operand = 0;
  try {
    operand = StrToNumber(ss(EditCalc->text()));
  } catch (const EConvertError &e) {
    UI().ShowError(e.what());
    return;
  }
  // Tests the buttons one by one and falls back to the whole matrix when none of the four is
  // checked.
  TCalcRange range = rbSelected->isChecked()   ? TCalcRange::Selected
                     : rbUpper->isChecked()    ? TCalcRange::Upper
                     : rbDiagonal->isChecked() ? TCalcRange::Diagonal
                     : rbLower->isChecked()    ? TCalcRange::Lower
                                               : TCalcRange::All;
  TGridRect s = grid.Selection();
  std::string op = ss(cbOperator->currentText());
  std::vector<TFailure> failures;
  {
    // The failures are collected inside the batch and shown after it has ended, one message for
    // each.
    TMatrixModel::TBatch batch(grid.Matrix());
    // The selection is passed for every range, in the order left, top, right, bottom. The operator
    // is the first character of the box's text, with '*' standing in for an empty text.
    failures = CalcRange(grid.Matrix(), range, {s.Left, s.Top, s.Right, s.Bottom}, op.empty() ? '*' : op[0],
                         operand, DecimalSeparator());
  }
  for (const TFailure &failure : failures)
    UI().ShowMessage(failure.Text());
}

void TformMatrix::clearSelectedCells(TMatrixGrid &grid) { grid.ClearSelectedCells(); }

// Shows a cell's text for editing and its place with the column first: column 2, row 3 reads
// "(X,Y) = (2,3)".
void TformMatrix::sgMatrixSelectCell(int col, int row) {
  EditCurrentCell->setText(sgMatrix->Cells(col, row));
  cbRange->setEditText(QStringLiteral("(X,Y) = (%1,%2)").arg(col).arg(row));
}

// Once the button is released, the range text of the drag gives way to the position of the current
// cell.
void TformMatrix::sgMatrixMouseUp() { sgMatrixSelectCell(sgMatrix->currentColumn(), sgMatrix->currentRow()); }

// Dragging from column 1, row 1 to column 3, row 2 shows "(1,1) ... (3,2)".
void TformMatrix::sgMatrixMouseMove() {
  TGridRect s = sgMatrix->Selection();
  cbRange->setEditText(
      QStringLiteral("(%1,%2) ... (%3,%4)").arg(s.Left).arg(s.Top).arg(s.Right).arg(s.Bottom));
}

// Starts a new value when a character that can occur in a number is typed on the grid. Keys that
// produce no text, such as Shift alone, fail the length test and go on to the grid.
bool TformMatrix::sgMatrixKeyPress(const QString &text) {
  if (text.size() != 1 || !QStringLiteral("0123456789.Ee+-").contains(text[0]))
    return false;
  // The edit line sits on this tab, and a widget on a hidden page cannot take the focus, so the
  // page has to change first.
  if (PageControl1->currentWidget() != tsEditMatrix)
    PageControl1->setCurrentWidget(tsEditMatrix);
  EditCurrentCell->setFocus();
  // The key replaces the cell's old text, and the cursor goes behind it: typing 1 and then 2 gives
  // "12". The cell itself changes only when Return or Enter is pressed.
  EditCurrentCell->setText(text);
  EditCurrentCell->setCursorPosition(1);
  return true;
}

bool TformMatrix::sgMatrixKeyDown(int key) {
  if (key == Qt::Key_Delete) {
    clearSelectedCells(*sgMatrix);
    // Clearing does not move the current cell, so no signal would refresh the edit line.
    EditCurrentCell->setText(sgMatrix->Cells(sgMatrix->currentColumn(), sgMatrix->currentRow()));
    return true;
  }
  // Unlike typing a number, this keeps the cell's text in the edit line for changing.
  if (key == Qt::Key_F2) {
    EditCurrentCell->setFocus();
    return true;
  }
  return false;
}

// Commits the edit line to the current cell, then returns the focus to the grid so the next cell
// can be chosen. Other keys return false and reach the line edit as usual.
bool TformMatrix::EditCurrentCellKeyDown(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter)
    return false;
  // Both are -1 when the grid has no current cell, and then nothing is written.
  int col = sgMatrix->currentColumn(), row = sgMatrix->currentRow();
  if (col >= 0 && row >= 0)
    sgMatrix->SetCell(col, row, EditCurrentCell->text());
  updateRangeStatistics(*sgMatrix);
  sgMatrix->setFocus();
  return true;
}

// Runs the calculator, then refreshes the statistics, which calcRange leaves to its caller.
bool TformMatrix::EditCalcKeyDown(int key) {
  if (key != Qt::Key_Return)
    return false;
  calcRange(*sgMatrix);
  updateRangeStatistics(*sgMatrix);
  return true;
}

// Return on the operator box calculates too, so the user need not go back to the operand first.
bool TformMatrix::cbOperatorKeyDown(int key) { return EditCalcKeyDown(key); }

// Switches the title row and the title column together: 1 of each stays fixed while scrolling, or
// 0 of both.
void TformMatrix::cbFixTitlesClick() {
  int fixed = cbFixTitles->isChecked() ? 1 : 0;
  sgMatrix->SetFixedCols(fixed);
  sgMatrix->SetFixedRows(fixed);
}

// Runs for changes made by code as well as by the user, and each one resizes the grid at once.
void TformMatrix::SpinEdit1Changed(int value) { setMatrixSize(*sgMatrix, value); }

// Returning true stops an event before its widget sees it; returning false lets the widget handle
// it.
bool TformMatrix::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    // The order counts: Delete and F2 are tried first, then the number characters, and only a key
    // that neither takes goes to the base class.
    if (watched == sgMatrix)
      return sgMatrixKeyDown(key->key()) || sgMatrixKeyPress(key->text()) ||
             TChildForm::eventFilter(watched, event);
    if (watched == EditCurrentCell)
      return EditCurrentCellKeyDown(key->key());
    if (watched == EditCalc)
      return EditCalcKeyDown(key->key());
    if (watched == cbOperator)
      return cbOperatorKeyDown(key->key());
  } else if (event->type() == QEvent::MouseButtonRelease && watched == sgMatrix->viewport()) {
    // After the view has moved its current cell.
    bool handled = TChildForm::eventFilter(watched, event);
    // A filter runs ahead of the widget's own handling, so a direct call here would still read the
    // old cell. The queued call waits until control is back in the event loop.
    QMetaObject::invokeMethod(this, &TformMatrix::sgMatrixMouseUp, Qt::QueuedConnection);
    return handled;
  }
  return TChildForm::eventFilter(watched, event);
}

// --- matrix in and out ---

void TformMatrix::pasteText(const std::string &text) {
  try {
    // Ends with the try block, also when an exception leaves it, so it is over before the error is
    // shown.
    TMatrixModel::TBatch batch(sgMatrix->Matrix());
    // Without room for the values they are kept as texts.
    sgMatrix->Matrix().Reserve(lineCount(text) - 1);
    PasteText(sgMatrix->Matrix(), text);
  } catch (const std::bad_alloc &) {
    UI().ShowError("Not enough memory to paste the matrix");
  }
  // Runs after a failure too, since part of the text may already be in the grid.
  sgMatrix->FitColumns();
}

void TformMatrix::pasteFromClipboard() {
  const QMimeData *data = QApplication::clipboard()->mimeData();
  // The clipboard can also hold pictures or files, or offer no data at all.
  if (!data || !data->hasText()) {
    UI().ShowMessage("Clipboard text has not TEXT format");
    return;
  }
  pasteText(ss(data->text()));
}

void TformMatrix::pasteDemo() {
  EditTreeTitle->setText(QStringLiteral("Phylogenetic Tree for Demo Matrix"));
  {
    TMatrixModel::TBatch batch(sgMatrix->Matrix());
    PasteDemo(sgMatrix->Matrix());
  }
  sgMatrix->FitColumns();
}

// The chosen filter, not the file's extension, decides how the file is read. Whichever format it
// is, the file is read in full before the grid's batch starts, so a read error leaves the old
// matrix in place.
void TformMatrix::openFromTextFile() {
  TFileDialogOptions options;
  options.Title = "Open matrix from Text File";
  options.Filter = std::string("Text files (*.txt *.TXT);;") + PhylipFilter + ";;All files (*)";
  options.InitialDir = defaultPath();
  TFileDialogResult answer = UI().OpenFiles(options);
  if (!answer.Accepted())
    return;
  const std::string fileName = answer.Files.front();
  try {
    TMatrixModel &cells = sgMatrix->Matrix();
    if (answer.SelectedFilter == PhylipFilter) {
      // Read line by line; the grid changes only when the whole file is a matrix.
      TRecPhylipMatrix matrix;
      std::string error;
      const int read = readPhylip(fileName, matrix, error);
      if (read != 0) {
        // A negative result comes with a text saying what is wrong in the file; a positive one is
        // a system error number and is reported by file name alone.
        UI().ShowError("ERROR reading matrix from " + fileName + (read < 0 ? ": " + error : std::string()));
        return;
      }
      // Opened only now, because readPhylip runs an event loop in which the grid may still have to
      // paint.
      TMatrixModel::TBatch batch(cells);
      cells.Reserve(static_cast<int>(matrix.Names.size()));
      PhylipToGrid(matrix, DecimalSeparator(), cells);
    } else {
      std::string text;
      if (!ReadMatrixFile(fileName, text)) {
        UI().ShowError("ERROR reading matrix from " + fileName);
        return;
      }
      TMatrixModel::TBatch batch(cells);
      cells.Reserve(lineCount(text) - 1);
      ReadMatrixText(cells, text);
    }
  } catch (const std::bad_alloc &) {
    // Also reached when the worker ran out of memory, since readPhylip throws that again on this
    // thread.
    UI().ShowError("Not enough memory to read the matrix from " + fileName);
    return;
  }
  sgMatrix->FitColumns();
  updateRangeStatistics(*sgMatrix);
  const std::string name = fileNameOnly(fileName);
  // Both titles end up on the next tree built from this matrix.
  EditTreeTitle->setText(QStringLiteral("Phylogenetic Tree for Matrix File"));
  EditTreeSubTitle->setText(qs(name));
  setWindowTitle(qs("Matrix - " + name));
}

int TformMatrix::readPhylip(const std::string &fileName, TRecPhylipMatrix &matrix, std::string &error) {
  // The worker touches only the matrix it reads into; the window, refusing
  // to close meanwhile, changes when the reading is done.
  int read = 0;
  bool outOfMemory = false;
  // Makes CloseQuery refuse, because the worker writes into variables of this call and the window
  // must outlive it.
  FReading = true;
  QEventLoop loop;
  std::thread worker([&] {
    try {
      read = ReadPhylipFile(fileName, matrix, error);
    } catch (const std::bad_alloc &) {
      // An exception leaving a thread's function ends the program, so it is noted here and thrown
      // again after the join.
      outOfMemory = true;
    }
    // Queued to the loop's own thread. If the worker finishes before exec starts, the request
    // waits for the loop, whereas a direct quit at that moment would be lost.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // Input is held back, not dropped, so clicks and keys made meanwhile arrive once the loop has
  // ended.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // Only after the join may read, matrix and outOfMemory be used here: it guarantees that the
  // worker has finished writing them.
  worker.join();
  FReading = false;
  if (outOfMemory)
    throw std::bad_alloc();
  return read;
}

// The whole text is made before the user is asked about overwriting and before the file is
// touched, so a cell that is not a number cannot cost an existing file.
void TformMatrix::saveToTextFile() {
  TFileDialogOptions options;
  options.Title = "Save matrix to Text File";
  options.Filter =
      std::string("Text files (*.txt);;") + PhylipSquareFilter + ";;" + PhylipLowerFilter + ";;All files (*)";
  options.InitialDir = defaultPath();
  options.DefaultSuffix = "txt";
  TFileDialogResult answer = UI().SaveFile(options);
  if (!answer.Accepted())
    return;
  const std::string fileName = answer.Files.front();
  const TCellGrid &cells = sgMatrix->Matrix();
  std::string text;
  const bool lowerTriangular = answer.SelectedFilter == PhylipLowerFilter;
  if (lowerTriangular || answer.SelectedFilter == PhylipSquareFilter) {
    std::vector<std::string> names;
    std::vector<double> lower;
    int col = 0, row = 0;
    if (!GridToPhylip(cells, DecimalSeparator(), names, lower, col, row)) {
      UI().ShowMessage(NonNumericMessage(col, row));
      // Takes the user to the offending cell. setCurrentCell wants the row first, while the
      // message takes the column first.
      sgMatrix->setCurrentCell(row, col);
      return;
    }
    text = PhylipText(names, lower, lowerTriangular);
  } else {
    text = MatrixText(cells);
  }
  // With a workbench, a false answer ends the save here; without one the file is written unasked.
  if (Workbench() && !Workbench()->SaveIfFileExists(fileName))
    return;
  // An outcome that tests true carries a failure, so the window takes the file's name only after a
  // successful write.
  if (const TOutcome failure = WriteTextFile(text, fileName)) {
    UI().ShowError(WithCause("ERROR saving matrix to " + fileName, failure));
    return;
  }
  setWindowTitle(qs("Matrix - " + fileNameOnly(fileName)));
}

// Takes over the selected block of another grid, read through an adapter that presents it as
// cells. The tree title is set last because it uses the top left cell of the copied matrix.
void TformMatrix::copySelectionFrom(TStringGrid &source) {
  TGridRect s = source.Selection();
  TStringGridCells from(source);
  {
    TMatrixModel::TBatch batch(sgMatrix->Matrix());
    CopyBlock(from, {s.Left, s.Top, s.Right, s.Bottom}, sgMatrix->Matrix());
  }
  sgMatrix->FitColumns();
  EditTreeTitle->setText(QStringLiteral("Phylogenetic tree for ") + sgMatrix->Cells(0, 0));
}

// Checks the input, copies the settings into phyloTree, builds, checks the result, roots it if
// asked and shows it. Each failure reports and returns before a results window exists.
void TformMatrix::buildTree() {
  if (!updateRangeStatistics(*sgMatrix))
    return;
  // Row 0 holds the titles, so a single row means no taxa.
  if (sgMatrix->RowCount() < 2) {
    UI().ShowMessage("The matrix has no taxon to build a tree from.");
    return;
  }
  std::int64_t labelWidth = 0;
  // The box is editable, so its text may be empty or no number. The upper limit also makes the
  // later cast to 32 bits lossless.
  if (!TryStrToInt(ss(cbLabelWidth->currentText()), labelWidth) || labelWidth < 0 || labelWidth > 10000) {
    UI().ShowError("'" + ss(cbLabelWidth->currentText()) + "' is not a valid integer value");
    return;
  }
  TPhyloTree &tree = *phyloTree;
  tree.Title = ss(EditTreeTitle->text());
  tree.SubTitle = ss(EditTreeSubTitle->text());
  tree.Footer = Workbench() ? ss(Workbench()->AppTitle()) : std::string();
  // This box and the height box are not editable, so their text is one of the listed numbers.
  tree.ImageWidth = cbImageWidth->currentText().toInt();
  tree.ImageHeight = cbImageHeight->currentText().toInt();
  tree.LabelWidth = static_cast<std::int32_t>(labelWidth);
  tree.ShowNodeLabel = cbShowNodeLabel->isChecked();
  tree.ToScale = cbToScale->isChecked();
  tree.FitToTree = cbFitToTree->isChecked();
  tree.Method = rbNeighborJoining->isChecked() ? TTreeMethod::NeighborJoining
                : rbWPGMA->isChecked()         ? TTreeMethod::WPGMA
                                               : TTreeMethod::UPGMA;
  const TCellGrid &cells = sgMatrix->Matrix();
  int col = 0, row = 0;
  bool built = false;
  try {
    // On false, col and row hold the cell that is not a number, which is then named and made
    // current.
    built = tree.BuildTree(cells, DecimalSeparator(), col, row);
  } catch (const std::bad_alloc &) {
    // The title row is not a taxon: 6 rows mean 5 taxa.
    UI().ShowMessage(TreeMemoryMessage(cells.RowCount() - 1));
    return;
  }
  if (!built) {
    UI().ShowMessage(NonNumericMessage(col, row));
    sgMatrix->setCurrentCell(row, col);
    return;
  }
  // Comes before rooting and drawing, so neither has to work with lengths that are infinite or not
  // a number.
  if (const TOutcome failure = NonFiniteTreeFailure(tree)) {
    UI().ShowMessage(failure->Text());
    return;
  }
  // Changes the built tree in place, so the picture, the Newick text and the SVG all show the same
  // root.
  if (cbMidpointRoot->isChecked())
    RootAtMidpoint(tree);
  showTree();
}

// The picture goes into a results window of its own, which no other window owns.
void TformMatrix::showTree() {
  auto *results = new TformResults;
  results->HideTab(results->tsGrid);
  results->HideTab(results->tsText);
  results->setWindowTitle(QStringLiteral("Results - Phylogenetic Tree"));
  results->SetActiveTab(results->tsImage);
  results->SetImage(DrawTree(*phyloTree));
  results->NewickText = NewickText(*phyloTree);
  results->SvgImage = TreeSvg(*phyloTree);
  if (TWorkbench *workbench = Workbench()) {
    QMdiSubWindow *window = workbench->AddChild(results);
    if (window->isMaximized())
      return;
    // A first guess with some room for frames and tabs, corrected below from the sizes actually
    // laid out.
    window->resize(phyloTree->ImageWidth + 20, phyloTree->ImageHeight + 90);
    // Then as much larger as the frames need to show the whole picture,
    // within the work area.
    results->layout()->activate();
    // Without these calls the layouts would be updated only later by the event loop, and the
    // viewport size read next would be out of date.
    results->tsImage->layout()->activate();
    QSize missing = results->ImageArea->widget()->size() - results->ImageArea->viewport()->size();
    // Negative differences count as 0, so the window only grows here: 30 missing in width and 10
    // to spare in height add 30 and 0.
    QSize fitted = window->size() + missing.expandedTo(QSize(0, 0));
    window->resize(fitted.boundedTo(workbench->WorkArea()->viewport()->size()));
    // Has to follow the last resize, since it works from the window's final size.
    keepInside(window);
  } else {
    results->setAttribute(Qt::WA_DeleteOnClose);
    results->show();
  }
}

void TformMatrix::PastefromClipboard1Click() { pasteFromClipboard(); }
void TformMatrix::PasteDemo1Click() { pasteDemo(); }
// Does nothing without a workbench.
void TformMatrix::NewMatrixWindow1Click() {
  if (Workbench())
    MatrixCommands::NewMatrixWindow1Click();
}
// Reads into this window and replaces its matrix, while the command of the same name in
// MatrixCommands opens a new window first.
void TformMatrix::OpenfromTextFile1Click() { openFromTextFile(); }
void TformMatrix::SavetoTextFile1Click() { saveToTextFile(); }
void TformMatrix::BuildPhylogeneticTree1Click() { buildTree(); }
