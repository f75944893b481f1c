#include "core/StringGrid.h"

#include <QHeaderView>
#include <QPainter>

namespace {

// Titles live in the grid's fixed cells, so the headers show no text: they
// are thin strips whose section borders the user drags to resize.
class TGridHeader : public QHeaderView {
public:
  TGridHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent) {
    setSectionResizeMode(QHeaderView::Interactive);
    if (orientation == Qt::Horizontal)
      setFixedHeight(6);
    else
      setFixedWidth(6);
  }

protected:
  void paintSection(QPainter *painter, const QRect &rect, int) const override {
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().mid().color());
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
  }
  QSize sectionSizeFromContents(int) const override { return {6, 6}; }
};

} // namespace

TStringGrid::TStringGrid(QWidget *parent) : QTableWidget(parent) {
  setHorizontalHeader(new TGridHeader(Qt::Horizontal, this));
  setVerticalHeader(new TGridHeader(Qt::Vertical, this));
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
  setEditTriggers(editing ? QAbstractItemView::AllEditTriggers
                          : QAbstractItemView::NoEditTriggers);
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

void ClearGridSelection(TStringGrid &grid) { FillGridSelection(grid, QString()); }

void FillGridSelection(TStringGrid &grid, const QString &text) {
  TGridRect rect = grid.Selection();
  for (int row = rect.Top; row <= rect.Bottom; ++row)
    for (int col = rect.Left; col <= rect.Right; ++col)
      grid.SetCell(col, row, text);
}
