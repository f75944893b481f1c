// SPDX-License-Identifier: MIT
#include "core/StringGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

// Keeps the cell texts in a map keyed (column, row) and uses the table items only to display them.
// A text set in code goes into the map first and then through showCell to the item; a text typed
// by the user arrives by itemChanged and goes from the item into the map, with FUpdating telling
// the two directions apart. A change of size, fixed cells or editing redraws the grid from the
// map. The free functions set up any table view and read or set its selection through its
// selection model.
TStringGrid::TStringGrid(QWidget *parent) : QTableWidget(parent) {
  SetUpGridView(*this);
  connect(this, &QTableWidget::itemChanged, this, &TStringGrid::cellEdited);
}

QString TStringGrid::Cells(int col, int row) const {
  auto it = FCells.find({col, row});
  return it == FCells.end() ? QString() : it->second;
}

void TStringGrid::SetCell(int col, int row, const QString &text) {
  if (col < 0 || row < 0)
    return;
  // An empty text is stored as no entry at all, and Cells gives an empty text for a missing entry.
  if (text.isEmpty())
    FCells.erase({col, row});
  else
    FCells[{col, row}] = text;
  // A position outside the grid is only stored; SetColCount or SetRowCount shows it once the grid
  // reaches that far.
  if (col < columnCount() && row < rowCount())
    showCell(col, row);
}

void TStringGrid::showCell(int col, int row) {
  // Changing an item emits itemChanged, which calls cellEdited. Without the flag, inserting the
  // new empty item would erase the stored text before it is read below.
  FUpdating = true;
  QTableWidgetItem *cell = item(row, col);
  if (!cell) {
    cell = new QTableWidgetItem;
    setItem(row, col, cell);
  }
  cell->setText(Cells(col, row));
  styleCell(cell, col, row);
  FUpdating = false;
}

void TStringGrid::styleCell(QTableWidgetItem *cell, int col, int row) const {
  // Either direction makes a cell fixed: with 1 fixed column and 2 fixed rows, (0, 5) and (3, 1)
  // are fixed and (1, 2) is the first normal cell.
  bool fixed = col < FFixedCols || row < FFixedRows;
  Qt::ItemFlags flags = Qt::ItemIsEnabled;
  if (!fixed) {
    flags |= Qt::ItemIsSelectable;
    if (FEditing)
      flags |= Qt::ItemIsEditable;
  }
  cell->setFlags(flags);
  cell->setBackground(fixed ? palette().button() : QBrush());
}

void TStringGrid::refreshCells() {
  for (int row = 0; row < rowCount(); ++row)
    for (int col = 0; col < columnCount(); ++col)
      showCell(col, row);
}

void TStringGrid::SetColCount(int count) {
  setColumnCount(count < 0 ? 0 : count);
  // Cells that have just appeared have no item yet, and the map may still hold texts for them.
  refreshCells();
}

void TStringGrid::SetRowCount(int count) {
  setRowCount(count < 0 ? 0 : count);
  refreshCells();
}

void TStringGrid::SetFixedCols(int count) {
  FFixedCols = count;
  refreshCells();
}

void TStringGrid::SetFixedRows(int count) {
  FFixedRows = count;
  refreshCells();
}

void TStringGrid::SetEditing(bool editing) {
  FEditing = editing;
  // The triggers decide which actions open an editor, the item flags which cells accept one, so
  // both must change together.
  setEditTriggers(editing ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
  refreshCells();
}

void TStringGrid::cellEdited(QTableWidgetItem *cell) {
  if (FUpdating)
    return;
  if (cell->text().isEmpty())
    FCells.erase({cell->column(), cell->row()});
  else
    FCells[{cell->column(), cell->row()}] = cell->text();
}

TGridRect TStringGrid::Selection() const { return GridSelection(*this, FFixedCols, FFixedRows); }

void TStringGrid::SetSelection(const TGridRect &rect) { SetGridSelection(*this, rect); }

// Reads only the first selected range, which is enough for the contiguous selection SetUpGridView
// asks for. With 1 fixed column, 1 fixed row and no current cell, the result is {1, 1, 1, 1}.
TGridRect GridSelection(const QTableView &view, int fixedCols, int fixedRows) {
  const QItemSelection ranges = view.selectionModel()->selection();
  if (ranges.isEmpty()) {
    const QModelIndex current = view.currentIndex();
    int col = current.isValid() ? current.column() : fixedCols;
    int row = current.isValid() ? current.row() : fixedRows;
    return {col, row, col, row};
  }
  const QItemSelectionRange &r = ranges.first();
  return {r.left(), r.top(), r.right(), r.bottom()};
}

void SetUpGridView(QTableView &view) {
  // Titles live in the grid's cells, so the headers have nothing to show;
  // rows and columns are resized by their grid lines in row 0 and column 0.
  view.horizontalHeader()->hide();
  view.verticalHeader()->hide();
  view.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Delivers mouse moves without a pressed button too, so mouseMoveEvent can pass them to FDrag.
  view.viewport()->setMouseTracking(true);
  view.verticalHeader()->setDefaultSectionSize(18);
  view.horizontalHeader()->setDefaultSectionSize(64);
  view.setSelectionMode(QAbstractItemView::ContiguousSelection);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void SetGridSelection(QTableView &view, const TGridRect &rect) {
  view.clearSelection();
  QAbstractItemModel *model = view.model();
  // NoUpdate moves the current cell without touching the selection; the block is selected in the
  // next step.
  view.selectionModel()->setCurrentIndex(model->index(rect.Top, rect.Left), QItemSelectionModel::NoUpdate);
  view.selectionModel()->select(
      QItemSelection(model->index(rect.Top, rect.Left), model->index(rect.Bottom, rect.Right)),
      QItemSelectionModel::Select);
}

void TStringGrid::ClearAllCells() {
  FCells.clear();
  refreshCells();
}

void TStringGrid::mousePressEvent(QMouseEvent *event) {
  // An event that FDrag takes does not reach the table, so it cannot also change the selection.
  if (!FDrag.Press(event))
    QTableWidget::mousePressEvent(event);
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event) {
  if (!FDrag.Move(event))
    QTableWidget::mouseMoveEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent *event) {
  if (!FDrag.Release(event))
    QTableWidget::mouseReleaseEvent(event);
}

void ClearGridSelection(TStringGrid &grid) { FillGridSelection(grid, QString()); }

void FillGridSelection(TStringGrid &grid, const QString &text) {
  TGridRect rect = grid.Selection();
  // Both ends are inclusive: {1, 2, 3, 4} covers 3 columns by 3 rows, 9 cells.
  for (int row = rect.Top; row <= rect.Bottom; ++row)
    for (int col = rect.Left; col <= rect.Right; ++col)
      grid.SetCell(col, row, text);
}
