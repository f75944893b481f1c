// SPDX-License-Identifier: MIT
#include "core/StringGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

TStringGrid::TStringGrid(QWidget *parent) : QTableWidget(parent) {
  // Titles live in the grid's cells, so the headers have nothing to show;
  // rows and columns are resized by their grid lines in row 0 and column 0.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  viewport()->setMouseTracking(true);
  verticalHeader()->setDefaultSectionSize(18);
  horizontalHeader()->setDefaultSectionSize(64);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTableWidget::itemChanged, this, &TStringGrid::cellEdited);
}

QString TStringGrid::Cells(int col, int row) const {
  auto it = FCells.find({col, row});
  return it == FCells.end() ? QString() : it->second;
}

void TStringGrid::SetCell(int col, int row, const QString &text) {
  if (col < 0 || row < 0)
    return;
  if (text.isEmpty())
    FCells.erase({col, row});
  else
    FCells[{col, row}] = text;
  if (col < columnCount() && row < rowCount())
    showCell(col, row);
}

void TStringGrid::showCell(int col, int row) {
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

TGridRect TStringGrid::Selection() const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  if (ranges.isEmpty()) {
    int col = currentColumn() < 0 ? FFixedCols : currentColumn();
    int row = currentRow() < 0 ? FFixedRows : currentRow();
    return {col, row, col, row};
  }
  const QTableWidgetSelectionRange &r = ranges.first();
  return {r.leftColumn(), r.topRow(), r.rightColumn(), r.bottomRow()};
}

void TStringGrid::SetSelection(const TGridRect &rect) {
  clearSelection();
  setCurrentCell(rect.Top, rect.Left, QItemSelectionModel::NoUpdate);
  setRangeSelected(QTableWidgetSelectionRange(rect.Top, rect.Left, rect.Bottom, rect.Right), true);
}

void TStringGrid::ClearAllCells() {
  FCells.clear();
  refreshCells();
}

bool TStringGrid::gridLineAt(const QPoint &pos, Qt::Orientation &orientation, int &index) const {
  const int margin = 3;
  // The right edge of the column at x, or of the one left of it.
  auto edgeNear = [margin](int at, int count, auto position, auto size, auto indexAt) {
    int i = indexAt(at);
    if (i < 0)
      i = count - 1;
    if (i < 0)
      return -1;
    if (std::abs(position(i) + size(i) - at) <= margin)
      return i;
    if (i > 0 && std::abs(position(i) - at) <= margin)
      return i - 1;
    return -1;
  };
  // Row 0 and column 0 while they are scrolled into view.
  if (rowCount() > 0 && rowViewportPosition(0) >= 0 && pos.y() < rowViewportPosition(0) + rowHeight(0)) {
    index = edgeNear(
        pos.x(), columnCount(), [this](int i) { return columnViewportPosition(i); },
        [this](int i) { return columnWidth(i); }, [this](int x) { return columnAt(x); });
    orientation = Qt::Horizontal;
    if (index >= 0)
      return true;
  }
  if (columnCount() > 0 && columnViewportPosition(0) >= 0 &&
      pos.x() < columnViewportPosition(0) + columnWidth(0)) {
    index = edgeNear(
        pos.y(), rowCount(), [this](int i) { return rowViewportPosition(i); },
        [this](int i) { return rowHeight(i); }, [this](int y) { return rowAt(y); });
    orientation = Qt::Vertical;
    if (index >= 0)
      return true;
  }
  return false;
}

void TStringGrid::mousePressEvent(QMouseEvent *event) {
  Qt::Orientation orientation = Qt::Horizontal;
  int index = 0;
  if (event->button() == Qt::LeftButton && gridLineAt(event->position().toPoint(), orientation, index)) {
    FDragOrientation = orientation;
    FDragIndex = index;
    FDragStart = event->position().toPoint();
    FDragSize = orientation == Qt::Horizontal ? columnWidth(index) : rowHeight(index);
    return;
  }
  QTableWidget::mousePressEvent(event);
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  if (FDragIndex >= 0) {
    const int delta =
        FDragOrientation == Qt::Horizontal ? pos.x() - FDragStart.x() : pos.y() - FDragStart.y();
    const int size = std::max(4, FDragSize + delta);
    if (FDragOrientation == Qt::Horizontal)
      setColumnWidth(FDragIndex, size);
    else
      setRowHeight(FDragIndex, size);
    return;
  }
  Qt::Orientation orientation = Qt::Horizontal;
  int index = 0;
  if (gridLineAt(pos, orientation, index))
    viewport()->setCursor(orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
  else
    viewport()->unsetCursor();
  QTableWidget::mouseMoveEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent *event) {
  if (FDragIndex >= 0 && event->button() == Qt::LeftButton) {
    FDragIndex = -1;
    return;
  }
  QTableWidget::mouseReleaseEvent(event);
}

void ClearGridSelection(TStringGrid &grid) { FillGridSelection(grid, QString()); }

void FillGridSelection(TStringGrid &grid, const QString &text) {
  TGridRect rect = grid.Selection();
  for (int row = rect.Top; row <= rect.Bottom; ++row)
    for (int col = rect.Left; col <= rect.Right; ++col)
      grid.SetCell(col, row, text);
}
