// SPDX-License-Identifier: MIT
#pragma once

#include "core/GridLineDrag.h"

#include <QTableWidget>

#include <map>
#include <utility>

// A selected block of grid cells, inclusive on all sides.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// The grid of every form: cells addressed (column, row) with fixed title rows
// and columns inside the grid, and cell texts that survive a shrink of the
// grid, so they come back when it grows again.
class TStringGrid : public QTableWidget {
  Q_OBJECT
public:
  explicit TStringGrid(QWidget *parent = nullptr);

  QString Cells(int col, int row) const;
  void SetCell(int col, int row, const QString &text);

  int ColCount() const { return columnCount(); }
  int RowCount() const { return rowCount(); }
  void SetColCount(int count);
  void SetRowCount(int count);
  int FixedCols() const { return FFixedCols; }
  int FixedRows() const { return FFixedRows; }
  void SetFixedCols(int count);
  void SetFixedRows(int count);
  void SetEditing(bool editing);
  bool Editing() const { return FEditing; }

  // The selected block; the current cell alone when nothing else is selected.
  TGridRect Selection() const;
  void SetSelection(const TGridRect &rect);
  // Every cell text, also those outside the current size.
  void ClearAllCells();

protected:
  // A drag on a grid line in row 0 or column 0 resizes that column or row.
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  void showCell(int col, int row);
  void refreshCells();
  void styleCell(QTableWidgetItem *item, int col, int row) const;
  void cellEdited(QTableWidgetItem *item);

  std::map<std::pair<int, int>, QString> FCells; // (col, row) -> text
  int FFixedCols = 0;
  int FFixedRows = 0;
  bool FEditing = false;
  bool FUpdating = false;
  TGridLineDrag FDrag{*this};
};

// Sets up any grid view as the grids of the forms look and behave: titles in
// the cells (no headers), rows and columns resized by their grid lines,
// 18 x 64 pixel cells, one block selected at a time, no editing by default.
void SetUpGridView(QTableView &view);

// The selection of any grid view: the selected block, or the current cell
// alone (the first cell after the fixed ones when there is none).
TGridRect GridSelection(const QTableView &view, int fixedCols, int fixedRows);
// Selects `rect` alone, its top-left cell current.
void SetGridSelection(QTableView &view, const TGridRect &rect);

// Sets every cell of the selected block to the empty text / to `text`, row by
// row from the top, and within a row from the left.
void ClearGridSelection(TStringGrid &grid);
void FillGridSelection(TStringGrid &grid, const QString &text);
