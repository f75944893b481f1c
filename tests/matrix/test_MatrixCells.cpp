// SPDX-License-Identifier: MIT
// The flat cells of the matrix window against the text grid, which keeps
// every text as written: the same text back for every cell, and the same
// value the text reads as.
#include "matrix/MatrixCells.h"

#include "core/Globals.h"
#include "matrix/TextGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Both grids 6 x 6 with room for values, so that cells inside the square
// and beyond it are tried.
struct TBothGrids {
  explicit TBothGrids(const std::string &separator) : Flat(separator) {
    for (TCellGrid *grid : {static_cast<TCellGrid *>(&Flat), static_cast<TCellGrid *>(&Texts)}) {
      grid->SetColCount(6);
      grid->SetRowCount(6);
    }
  }
  void expectSame(int col, int row, const std::string &what) const {
    EXPECT_EQ(Flat.Cell(col, row), Texts.Cell(col, row)) << what << " at " << col << "," << row;
    for (const char *separator : {".", ","}) {
      double flat = -1, text = -1;
      const bool flatRead = Flat.Number(col, row, separator, flat);
      EXPECT_EQ(flatRead, Texts.Number(col, row, separator, text)) << what << " with " << separator;
      if (flatRead) {
        EXPECT_EQ(std::memcmp(&flat, &text, sizeof flat), 0) << what << " with " << separator;
      }
    }
  }
  TMatrixCells Flat;
  TTextGrid Texts;
};

} // namespace

// Texts the user types or files hold, numbers in every shape among them:
// a text FormatFloat would write, or that with zeros after it, becomes a
// value.
TEST(MatrixCells, EveryTextComesBackAsWritten) {
  const std::vector<std::string> texts = {"0.095",
                                          "0,095",
                                          "0.0950",
                                          "1E15",
                                          "1E+15",
                                          "1e15",
                                          "1.22464679914735E-16",
                                          "-0",
                                          "0",
                                          "-0.5",
                                          " 5",
                                          "5 ",
                                          "abc",
                                          "Human",
                                          "123456789012345678",
                                          "999999999999999",
                                          "0.00001",
                                          "1E-6",
                                          "NAN",
                                          "INF",
                                          "1.7976931348623157E308",
                                          "4.94065645841247E-324",
                                          "0.1234567890123456",
                                          "+3",
                                          ".5",
                                          "5.",
                                          "\t",
                                          "0.50",
                                          "5.0",
                                          "5,0",
                                          "5,00",
                                          "1.000000",
                                          "0.000000",
                                          "-0.000000",
                                          "100000.0",
                                          "1E5",
                                          "1.5E20",
                                          "1.5E200",
                                          "0.5000000000000000000000000000000000000000",
                                          "0.50000000000000000000000000000000000000000000",
                                          "0.50 ",
                                          "0.5x0",
                                          "12.3400",
                                          "1234567890.12340"};
  for (const char *separator : {".", ","}) {
    TBothGrids grids(separator);
    for (const std::string &text : texts)
      for (auto [col, row] : {std::pair{2, 3}, std::pair{0, 4}, std::pair{5, 5}, std::pair{8, 2}}) {
        grids.Flat.SetCell(col, row, text);
        grids.Texts.SetCell(col, row, text);
        grids.expectSame(col, row, "'" + text + "' with " + separator);
      }
    // An empty text empties a value cell and a text cell alike.
    grids.Flat.SetCell(2, 3, "");
    grids.Texts.SetCell(2, 3, "");
    grids.expectSame(2, 3, "emptied");
  }
}

// Values written as numbers give the text FormatFloat writes, and read back
// as that text reads; with another separator they are written as texts.
TEST(MatrixCells, NumbersGiveTheirFormattedText) {
  std::mt19937_64 random(21);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-330, 310);
  std::vector<double> values = {0.0,
                                -0.0,
                                1e15,
                                1e-5,
                                0.00001,
                                9.99999999999999e14,
                                999999999999999.5,
                                0.095,
                                1.0 / 3,
                                -2.0 / 3,
                                5e-324,
                                1.7976931348623157e308,
                                0.30000000000000004};
  for (int i = 0; i < 3000; ++i)
    values.push_back(mantissa(random) * std::pow(10.0, exponent(random) % 40));
  for (int i = 0; i < 300; ++i)
    values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  for (const char *separator : {".", ","}) {
    for (const char *writtenWith : {".", ","}) {
      TBothGrids grids(separator);
      for (double v : values) {
        if (!std::isfinite(v))
          continue;
        grids.Flat.SetNumber(3, 2, v, writtenWith);
        grids.Texts.SetNumber(3, 2, v, writtenWith);
        grids.expectSame(3, 2, FloatToStrC(v));
      }
    }
  }
}

// Cells outside the size survive a shrink, and the values of the square
// survive its growth, as do texts the grown square now covers.
TEST(MatrixCells, CellsSurviveShrinkAndGrowth) {
  TMatrixCells cells(".");
  cells.SetColCount(3);
  cells.SetRowCount(3);
  cells.SetCell(2, 2, "0.5");
  cells.SetCell(1, 2, "word");
  cells.SetCell(5, 5, "0.25");
  cells.SetCell(0, 1, "Human");
  cells.SetColCount(1);
  cells.SetRowCount(1);
  EXPECT_EQ(cells.Cell(2, 2), "0.5");
  cells.SetColCount(8);
  cells.SetRowCount(8);
  cells.Reserve(20);
  EXPECT_EQ(cells.Cell(2, 2), "0.5");
  EXPECT_EQ(cells.Cell(1, 2), "word");
  EXPECT_EQ(cells.Cell(5, 5), "0.25");
  EXPECT_EQ(cells.Cell(0, 1), "Human");
  // Numbers over the texts the growth took in replace them.
  cells.SetNumber(5, 5, 0.75, ".");
  cells.SetNumber(1, 2, 2, ".");
  EXPECT_EQ(cells.Cell(5, 5), "0.75");
  EXPECT_EQ(cells.Cell(1, 2), "2");
  cells.SetCell(1, 2, "");
  EXPECT_EQ(cells.Cell(1, 2), "");
  // Only the titles and the word beyond the square are left as texts.
  cells.SetCell(7, 7, "beyond");
  std::vector<std::pair<int, int>> texts = cells.TextCells();
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::pair<int, int>>{{0, 1}, {7, 7}}));
}

// The row of each column's longest value text, over more rows than one
// band of the scan holds, the first of equal lengths winning; texts and
// empty cells are no values.
TEST(MatrixCells, LongestValuesOfEveryColumn) {
  TMatrixCells cells(",");
  cells.SetColCount(5);
  cells.SetRowCount(101);
  cells.Reserve(100);
  for (int row = 1; row <= 100; ++row)
    for (int col = 1; col <= 3; ++col)
      cells.SetNumber(col, row, row % 10 / 10.0, ",");
  cells.SetNumber(1, 77, 1.23456789012345e-16, ",");
  cells.SetCell(2, 99, "a very long word, not a value");
  cells.SetCell(4, 50, "word");
  cells.SetCell(3, 50, "0,5000000000");
  cells.SetCell(0, 3, "Human");
  EXPECT_EQ(cells.LongestValues(), (std::vector<int>{-1, 77, 1, 50, -1}));
}

// Room that cannot be had changes nothing: the values stay where they were.
TEST(MatrixCells, ReserveBeyondMemoryChangesNothing) {
  TMatrixCells cells(".");
  cells.SetColCount(4);
  cells.SetRowCount(4);
  cells.SetCell(2, 3, "0.50");
  cells.SetCell(3, 3, "word");
  EXPECT_FALSE(cells.Reserve(1 << 30));
  EXPECT_EQ(cells.Cell(2, 3), "0.50");
  EXPECT_EQ(cells.Cell(3, 3), "word");
  EXPECT_EQ(cells.LongestValues(), (std::vector<int>{-1, -1, 3, -1}));
}
