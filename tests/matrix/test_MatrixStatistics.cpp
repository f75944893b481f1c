// SPDX-License-Identifier: MIT
#include "DemoMatrix.h"

#include "core/Globals.h"
#include "matrix/MatrixStatistics.h"

#include <gtest/gtest.h>

// Checks the minimum, maximum and average over the cells inside the titles, with a new window, the
// demo matrix and an empty one as input. Empty cells and texts count as 0 and still count in the
// divisor, so five taxa divide by 25. The decimal separator is an argument, and it decides whether
// "0,095" is a number or a text.
TEST(MatrixStatistics, CoverTheWholeMatrix) {
  TTextGrid odd = newWindow();
  odd.SetCell(1, 1, "abc");
  odd.SetCell(2, 3, "-4");
  odd.SetCell(5, 5, "6");
  struct {
    const char *Name;
    TTextGrid Grid;
    double Min, Max, Avg;
  } cases[] = {{"new window", newWindow(), 0, 0, 0},
               {"demo: empty cells count as 0", demo(), 0, 0.225, 1.789 / 25},
               {"a text counts as 0", odd, -4, 6, 2.0 / 25}};
  // The demo's ten distances add up to 1.789, hence the average 0.07156. In the odd grid -4 and 6
  // leave 2 and "abc" adds nothing.
  for (const auto &c : cases) {
    TRecMatrixStatistics s = MatrixStatistics(c.Grid, ".");
    EXPECT_EQ(s.Cols, 5);
    EXPECT_EQ(s.Rows, 5);
    EXPECT_DOUBLE_EQ(s.Min, c.Min) << c.Name;
    EXPECT_DOUBLE_EQ(s.Max, c.Max) << c.Name;
    EXPECT_DOUBLE_EQ(s.Avg, c.Avg) << c.Name;
  }
  EXPECT_EQ(FloatToStrC(MatrixStatistics(demo(), ".").Avg), "0.07156");
}

// The demo's "0.095" under a comma locale, and "0,095" only there.
TEST(MatrixStatistics, CommaLocaleReadsBothSeparators) {
  TTextGrid comma = demo();
  comma.SetCell(1, 2, "0,095");
  const struct {
    const char *Name;
    TTextGrid Grid;
    const char *Separator;
    double Avg;
  } cases[] = {{"dots under ','", demo(), ",", 1.789 / 25},
               {"a comma under ','", comma, ",", 1.789 / 25},
               {"a comma under '.'", comma, ".", (1.789 - 0.095) / 25}};
  // Under "." the cell "0,095" turns into a text and drops out of the sum, which leaves 1.694 /
  // 25. The maximum 0.225 lies in other cells and stays.
  for (const auto &c : cases) {
    TRecMatrixStatistics s = MatrixStatistics(c.Grid, c.Separator);
    EXPECT_DOUBLE_EQ(s.Max, 0.225) << c.Name;
    EXPECT_DOUBLE_EQ(s.Avg, c.Avg) << c.Name;
  }
}

TEST(MatrixStatistics, EmptyMatrixHasZeroStatistics) {
  TTextGrid grid;
  SetMatrixSize(grid, 0);
  TRecMatrixStatistics s = MatrixStatistics(grid, ".");
  EXPECT_EQ(s.Cols, 0);
  // With no cells the average must be a plain 0; a division 0 / 0 would give NaN, which equals
  // nothing.
  EXPECT_EQ(s.Avg, 0);
}
