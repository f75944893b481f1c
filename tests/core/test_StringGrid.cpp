// SPDX-License-Identifier: MIT
#include "core/StringGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

// Sets sizes, cells, selections and mouse drags on a TStringGrid and checks the texts or the
// column and row sizes that follow. Texts are kept apart from the visible size, so a cell outside
// it can be written and read and shows up once the grid grows. Cells() takes the column first,
// while Qt's item() and index() take the row first.
TEST(StringGrid, CellsOutsideTheSizeSurviveAShrink) {
  TStringGrid grid;
  grid.SetColCount(3);
  grid.SetRowCount(3);
  grid.SetCell(2, 2, "corner");
  grid.SetCell(5, 5, "beyond");
  grid.SetColCount(1);
  grid.SetRowCount(1);
  EXPECT_EQ(grid.Cells(2, 2), "corner");
  grid.SetColCount(6);
  grid.SetRowCount(6);
  EXPECT_EQ(grid.item(2, 2)->text(), "corner");
  EXPECT_EQ(grid.item(5, 5)->text(), "beyond");
}

TEST(StringGrid, FillAndClearTheSelection) {
  TStringGrid grid;
  grid.SetColCount(4);
  grid.SetRowCount(4);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  grid.SetCell(3, 3, "keep");
  grid.SetSelection({1, 1, 2, 2});
  FillGridSelection(grid, "x");
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      // Both corners belong to the selection, so {1, 1, 2, 2} covers four cells.
      bool inside = col >= 1 && col <= 2 && row >= 1 && row <= 2;
      EXPECT_EQ(grid.Cells(col, row), inside ? "x" : (col == 3 && row == 3 ? "keep" : ""));
    }
  ClearGridSelection(grid);
  EXPECT_EQ(grid.Cells(1, 1), "");
  EXPECT_EQ(grid.Cells(2, 2), "");
  EXPECT_EQ(grid.Cells(3, 3), "keep");
}

TEST(StringGrid, UserEditsReachTheCells) {
  TStringGrid grid;
  grid.SetColCount(2);
  grid.SetRowCount(2);
  grid.SetEditing(true);
  // Changing the item's text takes the place of typing; Cells() must then return the new text.
  grid.item(1, 1)->setText("typed");
  EXPECT_EQ(grid.Cells(1, 1), "typed");
}

// No header strips: a drag on a grid line of row 0 or column 0 resizes the
// column or row, and a press inside a title cell does not.
TEST(StringGrid, GridLinesOfTheTitlesResize) {
  TStringGrid grid;
  grid.SetColCount(4);
  grid.SetRowCount(4);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  grid.resize(400, 200);
  grid.show();
  // Lets the shown grid finish its layout before rectangles are read from it.
  QApplication::processEvents();
  EXPECT_FALSE(grid.horizontalHeader()->isVisible());
  EXPECT_FALSE(grid.verticalHeader()->isVisible());
  EXPECT_EQ(grid.visualRect(grid.model()->index(0, 0)).topLeft(), QPoint(0, 0));

  QWidget *viewport = grid.viewport();
  auto drag = [&](QPoint from, QPoint by) {
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + by);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + by);
  };
  const int width = grid.columnWidth(1), height = grid.rowHeight(2);
  const QRect column1 = grid.visualRect(grid.model()->index(0, 1));
  // QRect::right() is the last pixel inside the cell, so one further lies on the grid line;
  // bottom() below works likewise.
  drag(QPoint(column1.right() + 1, column1.center().y()), QPoint(30, 0));
  EXPECT_EQ(grid.columnWidth(1), width + 30);
  const QRect row2 = grid.visualRect(grid.model()->index(2, 0));
  drag(QPoint(row2.center().x(), row2.bottom() + 1), QPoint(0, 12));
  EXPECT_EQ(grid.rowHeight(2), height + 12);
  const QRect cell = grid.visualRect(grid.model()->index(0, 2));
  drag(cell.center(), QPoint(30, 0));
  // width was read from column 1 before its drag and serves here because both columns start
  // equally wide.
  EXPECT_EQ(grid.columnWidth(2), width);
}
