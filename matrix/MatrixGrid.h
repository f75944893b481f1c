// SPDX-License-Identifier: MIT
#pragma once

#include "core/GridLineDrag.h"
#include "core/StringGrid.h"

#include <QTableView>

class TMatrixModel;

// The matrix window's grid: a view of a TMatrixModel, addressed (column,
// row) like the string grids, with fixed title rows and columns inside the
// grid. Fixed titles stand in header strips that stay in view while the
// values scroll, cell (0, 0) in the corner; unfixed they are cells like the
// others. It makes no widget item per cell, so a matrix of thousands of taxa
// opens at once.
class TMatrixGrid : public QTableView {
  Q_OBJECT
public:
  explicit TMatrixGrid(QWidget *parent = nullptr);

  TMatrixModel &Matrix() const { return *FModel; }

  QString Cells(int col, int row) const;
  void SetCell(int col, int row, const QString &text);
  int ColCount() const;
  int RowCount() const;
  void SetColCount(int count);
  void SetRowCount(int count);
  int FixedCols() const;
  int FixedRows() const;
  void SetFixedCols(int count);
  void SetFixedRows(int count);

  TGridRect Selection() const;
  void SetSelection(const TGridRect &rect);
  // Empties every cell of the selection.
  void ClearSelectedCells();

  int currentColumn() const { return currentIndex().column(); }
  int currentRow() const { return currentIndex().row(); }
  void setCurrentCell(int row, int col);

  // Every column as wide as its widest text, and at least the default width.
  void FitColumns();

signals:
  void currentCellChanged(int row, int col);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  // Row 0 and column 0 in the header strips while they are fixed.
  void showTitles();

  TMatrixModel *FModel;
  QWidget *FCorner = nullptr;
  TGridLineDrag FDrag{*this};
};
