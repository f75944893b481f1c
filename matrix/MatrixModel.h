// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/CellGrid.h"
#include "matrix/MatrixCells.h"

#include <QAbstractTableModel>
#include <QBrush>

// The matrix window's cells as a table model: a view asks for the texts of
// the cells it shows, which only then are made from the flat table. The
// computations change the cells through the TCellGrid side, and the model
// tells its views; within a TBatch it tells them once, at the end.
class TMatrixModel : public QAbstractTableModel, public TCellGrid {
  Q_OBJECT
public:
  explicit TMatrixModel(const std::string &decimalSeparator, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  // The titles: row 0 above the columns, column 0 beside the rows.
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  std::string Cell(int col, int row) const override { return FCells.Cell(col, row); }
  void SetCell(int col, int row, const std::string &text) override;
  int ColCount() const override { return FCells.ColCount(); }
  int RowCount() const override { return FCells.RowCount(); }
  void SetColCount(int count) override;
  void SetRowCount(int count) override;
  bool Number(int col, int row, const std::string &decimalSeparator, double &value) const override;
  void SetNumber(int col, int row, double value, const std::string &decimalSeparator) override;

  const TMatrixCells &Cells() const { return FCells; }
  bool Reserve(int n) { return FCells.Reserve(n); }

  // The title rows and columns: not selectable, on the `brush` background.
  int FixedCols() const { return FFixedCols; }
  int FixedRows() const { return FFixedRows; }
  void SetFixed(int cols, int rows, const QBrush &brush);

  // Changes made while a batch lives reach the views when it ends.
  class TBatch {
  public:
    explicit TBatch(TMatrixModel &model) : FModel(model) { ++FModel.FBatches; }
    ~TBatch();
    TBatch(const TBatch &) = delete;
    TBatch &operator=(const TBatch &) = delete;

  private:
    TMatrixModel &FModel;
  };

private:
  void changed(int col, int row);
  void allChanged();

  TMatrixCells FCells;
  int FFixedCols = 0;
  int FFixedRows = 0;
  QBrush FFixedBrush;
  int FBatches = 0;
  bool FChanged = false;
};
