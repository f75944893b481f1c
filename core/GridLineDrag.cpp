// SPDX-License-Identifier: MIT
#include "core/GridLineDrag.h"

#include <QAbstractItemModel>
#include <QMouseEvent>
#include <QTableView>

#include <algorithm>
#include <cstdlib>

// Lets a left-button drag on a grid line in the first row or column resize the column or row that
// ends there. Press records the line, the pointer's start and the starting size; Move sets new
// sizes from these until Release puts FIndex back to -1. While FIndex is -1, Move only updates the
// cursor. Press and Move share gridLineAt, so the cursor changes just where a press would take
// hold.
bool TGridLineDrag::gridLineAt(const QPoint &pos, Qt::Orientation &orientation, int &index) const {
  const int margin = 3;
  const QTableView &v = FView;
  const int rows = v.model() ? v.model()->rowCount() : 0;
  const int cols = v.model() ? v.model()->columnCount() : 0;
  // The right edge of the column at x, or of the one left of it.
  auto edgeNear = [margin](int at, int count, auto position, auto size, auto indexAt) {
    int i = indexAt(at);
    // Past the last column or row the lookup gives -1; taking the last one lets its outer edge be
    // caught from outside.
    if (i < 0)
      i = count - 1;
    if (i < 0)
      return -1;
    if (std::abs(position(i) + size(i) - at) <= margin)
      return i;
    // For a column at 100 and 50 wide, x = 148 gives that column and x = 102 the one before it.
    if (i > 0 && std::abs(position(i) - at) <= margin)
      return i - 1;
    return -1;
  };
  // Row 0 and column 0 while they are scrolled into view.
  if (rows > 0 && v.rowViewportPosition(0) >= 0 && pos.y() < v.rowViewportPosition(0) + v.rowHeight(0)) {
    index = edgeNear(
        pos.x(), cols, [&v](int i) { return v.columnViewportPosition(i); },
        [&v](int i) { return v.columnWidth(i); }, [&v](int x) { return v.columnAt(x); });
    orientation = Qt::Horizontal;
    if (index >= 0)
      return true;
  }
  // In the corner cell column edges are tried first; a miss there still reaches this test.
  if (cols > 0 && v.columnViewportPosition(0) >= 0 &&
      pos.x() < v.columnViewportPosition(0) + v.columnWidth(0)) {
    index = edgeNear(
        pos.y(), rows, [&v](int i) { return v.rowViewportPosition(i); },
        [&v](int i) { return v.rowHeight(i); }, [&v](int y) { return v.rowAt(y); });
    orientation = Qt::Vertical;
    if (index >= 0)
      return true;
  }
  return false;
}

bool TGridLineDrag::Press(QMouseEvent *event) {
  Qt::Orientation orientation = Qt::Horizontal;
  int index = 0;
  if (event->button() != Qt::LeftButton || !gridLineAt(event->position().toPoint(), orientation, index))
    return false;
  FOrientation = orientation;
  FIndex = index;
  FStart = event->position().toPoint();
  FSize = orientation == Qt::Horizontal ? FView.columnWidth(index) : FView.rowHeight(index);
  return true;
}

bool TGridLineDrag::Move(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  if (FIndex >= 0) {
    const int delta = FOrientation == Qt::Horizontal ? pos.x() - FStart.x() : pos.y() - FStart.y();
    // Counted from the size at the press, not the last move: 50 dragged by -60 stops at 4, and
    // dragging back meets the pointer again.
    const int size = std::max(4, FSize + delta);
    if (FOrientation == Qt::Horizontal)
      FView.setColumnWidth(FIndex, size);
    else
      FView.setRowHeight(FIndex, size);
    return true;
  }
  Qt::Orientation orientation = Qt::Horizontal;
  int index = 0;
  if (gridLineAt(pos, orientation, index))
    FView.viewport()->setCursor(orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
  else
    FView.viewport()->unsetCursor();
  return false;
}

bool TGridLineDrag::Release(QMouseEvent *event) {
  if (FIndex < 0 || event->button() != Qt::LeftButton)
    return false;
  FIndex = -1;
  return true;
}
