// SPDX-License-Identifier: MIT
#include "matrix/MatrixModel.h"

#include <algorithm>

// Serves the flat cell table to Qt views and turns every change into the signals they need. A cell
// write goes to FCells first and then through changed, which either signals that cell or, while a
// TBatch is alive, only sets FChanged. The last batch to end sends one signal for the whole table.
// Size changes do not wait for a batch, as Qt needs its begin and end calls around the resize
// itself.
TMatrixModel::TMatrixModel(const std::string &decimalSeparator, QObject *parent)
    : QAbstractTableModel(parent), FCells(decimalSeparator) {}

TMatrixModel::TBatch::~TBatch() {
  // Batches may nest: going from 2 to 1 sends nothing, from 1 to 0 reports. The flag is cleared
  // before the signals, so a slot that opens its own batch starts afresh.
  if (--FModel.FBatches == 0 && FModel.FChanged) {
    FModel.FChanged = false;
    FModel.allChanged();
  }
}

// A valid parent is a cell, and cells of a table have no children, so Qt expects 0.
int TMatrixModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : FCells.RowCount();
}

int TMatrixModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : FCells.ColCount();
}

QVariant TMatrixModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid())
    return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    return QString::fromStdString(FCells.Cell(index.column(), index.row()));
  // One fixed direction is enough: with 1 fixed column and 1 fixed row, both (0, 5) and (5, 0) are
  // titles. flags uses the same test.
  if (role == Qt::BackgroundRole && (index.column() < FFixedCols || index.row() < FFixedRows))
    return FFixedBrush;
  return {};
}

Qt::ItemFlags TMatrixModel::flags(const QModelIndex &index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  if (index.column() < FFixedCols || index.row() < FFixedRows)
    return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// The titles are read from row 0 and column 0 even when these are not fixed; the view decides
// whether its headers show.
QVariant TMatrixModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  return QString::fromStdString(orientation == Qt::Horizontal ? FCells.Cell(section, 0)
                                                              : FCells.Cell(0, section));
}

void TMatrixModel::changed(int col, int row) {
  // A write beyond the current size has no valid index to report, so it neither signals nor marks
  // the batch.
  if (col >= FCells.ColCount() || row >= FCells.RowCount())
    return;
  if (FBatches > 0) {
    FChanged = true;
    return;
  }
  emit dataChanged(index(row, col), index(row, col));
  // Headers do not listen to dataChanged, so a title needs its own signal as well; cell (0, 0)
  // sends both.
  if (row == 0)
    emit headerDataChanged(Qt::Horizontal, col, col);
  if (col == 0)
    emit headerDataChanged(Qt::Vertical, row, row);
}

void TMatrixModel::allChanged() {
  // An empty table has no last cell, and the ranges below would end at -1.
  if (FCells.ColCount() > 0 && FCells.RowCount() > 0) {
    emit dataChanged(index(0, 0), index(FCells.RowCount() - 1, FCells.ColCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, FCells.ColCount() - 1);
    emit headerDataChanged(Qt::Vertical, 0, FCells.RowCount() - 1);
  }
}

void TMatrixModel::SetCell(int col, int row, const std::string &text) {
  // Negative positions are dropped here, while positions past the size still reach FCells.
  if (col < 0 || row < 0)
    return;
  FCells.SetCell(col, row, text);
  changed(col, row);
}

void TMatrixModel::SetNumber(int col, int row, double value, const std::string &decimalSeparator) {
  if (col < 0 || row < 0)
    return;
  FCells.SetNumber(col, row, value, decimalSeparator);
  changed(col, row);
}

bool TMatrixModel::Number(int col, int row, const std::string &decimalSeparator, double &value) const {
  return FCells.Number(col, row, decimalSeparator, value);
}

// Columns and rows come and go as such, so that the view keeps its current
// cell, selection and sizes of the others.
void TMatrixModel::SetColCount(int count) {
  count = std::max(0, count);
  const int old = FCells.ColCount();
  if (count > old) {
    // The range is inclusive: growing from 3 to 5 inserts 3 ... 4, shrinking from 5 to 3 removes 3
    // ... 4. FCells must change between the begin and end calls, or the views would disagree with
    // the counts.
    beginInsertColumns(QModelIndex(), old, count - 1);
    FCells.SetColCount(count);
    endInsertColumns();
  } else if (count < old) {
    beginRemoveColumns(QModelIndex(), count, old - 1);
    FCells.SetColCount(count);
    endRemoveColumns();
  }
}

void TMatrixModel::SetRowCount(int count) {
  count = std::max(0, count);
  const int old = FCells.RowCount();
  if (count > old) {
    beginInsertRows(QModelIndex(), old, count - 1);
    FCells.SetRowCount(count);
    endInsertRows();
  } else if (count < old) {
    beginRemoveRows(QModelIndex(), count, old - 1);
    FCells.SetRowCount(count);
    endRemoveRows();
  }
}

void TMatrixModel::SetFixed(int cols, int rows, const QBrush &brush) {
  FFixedCols = cols;
  FFixedRows = rows;
  FFixedBrush = brush;
  // No text changes, but backgrounds and flags do. This goes out at once, even within a batch.
  allChanged();
}
