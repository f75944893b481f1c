// SPDX-License-Identifier: MIT
#include "matrix/MatrixGrid.h"

#include "core/Numbers.h"
#include "matrix/MatrixModel.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

// Shows the matrix model in a table view and turns the (column, row) addressing of its callers
// into Qt's (row, column). Reads and writes go straight to the model, whose signals come back to
// repaint the view, so no cell text is kept here. Row 0 and column 0 appear either in the header
// strips or in the body, and showTitles switches between the two whenever the fixed counts change
// or cells are inserted. The corner is a plain button that the event filter paints as a header
// holding cell (0, 0).
TMatrixGrid::TMatrixGrid(QWidget *parent)
    : QTableView(parent), FModel(new TMatrixModel(DecimalSeparator(), this)) {
  // setModel creates a new selection model, so it must come before the connect to selectionModel()
  // below; a connection made earlier would hang on the old one.
  setModel(FModel);
  SetUpGridView(*this);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) { emit currentCellChanged(current.row(), current.column()); });
  // Titles are not selected by a click, as their cells are not.
  horizontalHeader()->setSectionsClickable(false);
  verticalHeader()->setSectionsClickable(false);
  setCornerButtonEnabled(false);
  // QTableView gives no access to its corner button, so it is looked up by type. The result may be
  // null, and the uses of FCorner outside the event filter test for that.
  FCorner = findChild<QAbstractButton *>();
  if (FCorner)
    FCorner->installEventFilter(this);
  // A row or column can be hidden only once it exists. Titles fixed while the grid is empty
  // therefore take effect here, when the first rows and columns arrive.
  connect(FModel, &QAbstractItemModel::rowsInserted, this, &TMatrixGrid::showTitles);
  connect(FModel, &QAbstractItemModel::columnsInserted, this, &TMatrixGrid::showTitles);
  // The corner is not a cell of the view, so a change of cell (0, 0) would not repaint it. A
  // single cell and a whole-table change both report (0, 0) as top left when they include it.
  connect(FModel, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &topLeft) {
    if (FCorner && topLeft.row() == 0 && topLeft.column() == 0)
      FCorner->update();
  });
}

void TMatrixGrid::showTitles() {
  // A strip needs a fixed count above 0 and an existing title line. Only row 0 and column 0 ever
  // move: with 2 fixed rows, row 0 goes to the strip and row 1 stays in the body. The same flag
  // shows the strip and hides the line, so a title is never seen twice.
  const bool rowTitles = FixedRows() > 0 && RowCount() > 0;
  const bool colTitles = FixedCols() > 0 && ColCount() > 0;
  horizontalHeader()->setVisible(rowTitles);
  verticalHeader()->setVisible(colTitles);
  if (RowCount() > 0)
    setRowHidden(0, rowTitles);
  if (ColCount() > 0)
    setColumnHidden(0, colTitles);
  if (FCorner)
    FCorner->update();
}

// The corner shows the matrix title, cell (0, 0), as a header section.
bool TMatrixGrid::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FCorner && event->type() == QEvent::Paint) {
    QStylePainter painter(FCorner);
    QStyleOptionHeader option;
    option.initFrom(FCorner);
    // Drawn as the other titles, though the corner takes no clicks.
    option.palette = horizontalHeader()->palette();
    option.state |= QStyle::State_Enabled;
    option.rect = FCorner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = Cells(0, 0);
    painter.drawControl(QStyle::CE_Header, option);
    // Returning true ends the paint event here; otherwise the button would draw itself over the
    // title.
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

// Texts pass between QString and the model's std::string as UTF-8, here and in SetCell.
QString TMatrixGrid::Cells(int col, int row) const { return QString::fromStdString(FModel->Cell(col, row)); }

void TMatrixGrid::SetCell(int col, int row, const QString &text) {
  FModel->SetCell(col, row, text.toStdString());
}

int TMatrixGrid::ColCount() const { return FModel->ColCount(); }
int TMatrixGrid::RowCount() const { return FModel->RowCount(); }
void TMatrixGrid::SetColCount(int count) { FModel->SetColCount(count); }
void TMatrixGrid::SetRowCount(int count) { FModel->SetRowCount(count); }
int TMatrixGrid::FixedCols() const { return FModel->FixedCols(); }
int TMatrixGrid::FixedRows() const { return FModel->FixedRows(); }

// SetFixed takes both counts, so the other one is handed back unchanged. It sends only data
// changes and no insertions, hence the direct call of showTitles.
void TMatrixGrid::SetFixedCols(int count) {
  FModel->SetFixed(count, FModel->FixedRows(), palette().button());
  showTitles();
}

void TMatrixGrid::SetFixedRows(int count) {
  FModel->SetFixed(FModel->FixedCols(), count, palette().button());
  showTitles();
}

TGridRect TMatrixGrid::Selection() const { return GridSelection(*this, FixedCols(), FixedRows()); }

void TMatrixGrid::SetSelection(const TGridRect &rect) { SetGridSelection(*this, rect); }

void TMatrixGrid::ClearSelectedCells() {
  const TGridRect rect = Selection();
  // The batch ends when the method returns, so clearing 100 x 100 cells sends one round of signals
  // rather than 10,000.
  TMatrixModel::TBatch batch(*FModel);
  for (int row = rect.Top; row <= rect.Bottom; ++row)
    for (int col = rect.Left; col <= rect.Right; ++col)
      FModel->SetCell(col, row, std::string());
}

// Takes the row first, unlike Cells and SetCell.
void TMatrixGrid::setCurrentCell(int row, int col) { setCurrentIndex(FModel->index(row, col)); }

// As resizeColumnToContents measures, without asking every cell of a big
// matrix for its text: every text is measured, and of the values only the
// longest text of each column, the digits being of one width.
void TMatrixGrid::FitColumns() {
  const TMatrixCells &cells = FModel->Cells();
  const int minimum = horizontalHeader()->defaultSectionSize();
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // A column with nothing to measure stays at 0 and ends up at the minimum width or at that of its
  // title.
  std::vector<int> widths(static_cast<std::size_t>(cells.ColCount()), 0);
  auto measure = [&](int col, int row) {
    const QModelIndex index = FModel->index(row, col);
    int &width = widths[static_cast<std::size_t>(col)];
    width = std::max(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
  };
  // Holds one row per column; a negative row means there is no value to measure.
  const std::vector<int> longest = cells.LongestValues();
  for (int col = 0; col < cells.ColCount(); ++col)
    if (longest[static_cast<std::size_t>(col)] >= 0)
      measure(col, longest[static_cast<std::size_t>(col)]);
  for (const auto &[col, row] : cells.TextCells())
    measure(col, row);
  // The grid line takes one pixel of the section. A text of 80 needs 81, a default of 100 lifts
  // that to 100, and a title of 120 makes it 120.
  const int grid = showGrid() ? 1 : 0;
  for (int col = 0; col < cells.ColCount(); ++col) {
    int width = std::max(minimum, widths[static_cast<std::size_t>(col)] + grid);
    // The title in the header strip, with the header's margins.
    width = std::max(width, horizontalHeader()->sectionSizeHint(col));
    // While column 0 is hidden the vertical header stands in its place, so the header gets the
    // same width as its minimum.
    setColumnWidth(col, width);
    if (col == 0)
      verticalHeader()->setMinimumWidth(width);
  }
}

// The line drag sees each mouse event first. What it takes must not reach QTableView, which would
// also change the selection.
void TMatrixGrid::mousePressEvent(QMouseEvent *event) {
  if (!FDrag.Press(event))
    QTableView::mousePressEvent(event);
}

void TMatrixGrid::mouseMoveEvent(QMouseEvent *event) {
  if (!FDrag.Move(event))
    QTableView::mouseMoveEvent(event);
}

void TMatrixGrid::mouseReleaseEvent(QMouseEvent *event) {
  if (!FDrag.Release(event))
    QTableView::mouseReleaseEvent(event);
}
