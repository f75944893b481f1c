#include "core/StringGrid.h"

#include <gtest/gtest.h>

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
  grid.item(1, 1)->setText("typed");
  EXPECT_EQ(grid.Cells(1, 1), "typed");
}
