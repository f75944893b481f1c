// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>

class QMouseEvent;
class QTableView;

// The grids have no header strips: a drag on a grid line in row 0 or
// column 0 resizes that column or row. A grid hands its mouse events here
// first and goes on with its own handling when they are not taken.
class TGridLineDrag {
public:
  explicit TGridLineDrag(QTableView &view) : FView(view) {}

  bool Press(QMouseEvent *event);
  // Also shows the resize cursor over such a grid line.
  bool Move(QMouseEvent *event);
  bool Release(QMouseEvent *event);

private:
  // The column (Horizontal) or row (Vertical) whose far grid line is at `pos`.
  bool gridLineAt(const QPoint &pos, Qt::Orientation &orientation, int &index) const;

  QTableView &FView;
  Qt::Orientation FOrientation = Qt::Horizontal;
  int FIndex = -1; // the column or row being resized, or -1
  QPoint FStart;
  int FSize = 0;
};
