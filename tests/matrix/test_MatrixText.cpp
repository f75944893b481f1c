// SPDX-License-Identifier: MIT
#include "matrix/MatrixText.h"
#include "matrix/TextGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The matrix of a new window: 6 x 6, titles 1 to 5, empty cells.
TTextGrid newWindow() {
  TTextGrid grid;
  SetMatrixSize(grid, 5);
  return grid;
}

// Returns the first cols cells of row r, left to right. The grid takes the column before the row,
// so the arguments swap places here.
std::vector<std::string> row(const TCellGrid &grid, int r, int cols) {
  std::vector<std::string> cells;
  for (int c = 0; c < cols; ++c)
    cells.push_back(grid.Cell(c, r));
  return cells;
}

using Row = std::vector<std::string>;

} // namespace

// The whole text has to form a number with a dot as separator, so "1e" and "1.2.3" fail although
// they begin with one, and an empty text is no number.
TEST(MatrixText, IsNumberReadsDotRealsOnly) {
  struct {
    const char *Text;
    bool Number;
  } cases[] = {{"0.095", true},  {"1", true},    {"-2.5E-3", true}, {"+7", true},  {".5", true},
               {"0,095", false}, {"abc", false}, {"", false},       {"1e", false}, {"1.2.3", false}};
  for (const auto &c : cases)
    EXPECT_EQ(IsNumber(c.Text), c.Number) << c.Text;
}

TEST(MatrixText, SetMatrixSizeRenumbersTitlesAndKeepsHiddenCells) {
  TTextGrid grid = newWindow();
  grid.SetCell(0, 4, "Gorilla");
  grid.SetCell(5, 5, "0.5");
  grid.SetCell(2, 1, "0.1");
  // Size 3 makes the grid 4 x 4, since the title row and column come on top. Cell (5, 5) now lies
  // outside but is not erased.
  SetMatrixSize(grid, 3);
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(row(grid, 0, 4), (Row{"", "1", "2", "3"}));
  EXPECT_EQ(grid.Cell(2, 1), "0.1");
  // Growing writes the titles anew, so "Gorilla" in row 4 is lost, while the value in (5, 5) comes
  // back.
  SetMatrixSize(grid, 5);
  EXPECT_EQ(grid.Cell(0, 4), "4");   // renumbered
  EXPECT_EQ(grid.Cell(5, 5), "0.5"); // shown again
}

// Pasting overwrites from the top left corner and leaves the cells past the text alone, so the
// titles "4" and "5" of the new window survive a narrower paste. In "x\t\ty\t" the trailing TAB
// makes a fourth cell, which replaces the title "3" by an empty text.
TEST(MatrixText, PasteText) {
  struct {
    const char *Name;
    std::string Text;
    int Size;              // grid size afterwards, starting from a new window
    std::vector<Row> Rows; // the first rows afterwards, as many cells as each gives
  } cases[] = {
      {"3 x 3 into a new window replaces its cells and leaves the rest",
       "M\ta\tb\tc\r\na\t\t\t\r\nb\t1\t\t\r\nc\t2\t3\t\r\n",
       6,
       {{"M", "a", "b", "c", "4", "5"},
        {"a", "", "", "", ""},
        {"b", "1", "", ""},
        {"c", "2", "3", ""},
        {"4", "", "", "", "", ""}}},
      {"two TABs make an empty cell, a trailing TAB one more",
       "x\t\ty\t\r\n",
       6,
       {{"x", "", "y", "", "4", "5"}}},
      {"a line without TAB splits at spaces",
       "Demo Matrix A B\r\n",
       6,
       {{"Demo", "Matrix", "A", "B", "4", "5"}}},
      {"a line with TAB keeps its spaces",
       "Demo Matrix\tHomo sapiens\r\n",
       6,
       {{"Demo Matrix", "Homo sapiens", "2", "3", "4", "5"}}},
      {"LF and CR alone end lines too",
       "a\tb\nc\td\re\tf\r\n",
       6,
       {{"a", "b", "2"}, {"c", "d", ""}, {"e", "f", ""}}},
      {"a last line without line end is read", "a\tb\r\nc\td", 6, {{"a", "b"}, {"c", "d"}}},
      {"empty text changes nothing", "", 6, {{"", "1", "2", "3", "4", "5"}}},
  };
  for (const auto &c : cases) {
    // A fresh grid for each case, because cells that a paste leaves alone would otherwise carry
    // over into the next one.
    TTextGrid grid = newWindow();
    PasteText(grid, c.Text);
    EXPECT_EQ(grid.ColCount(), c.Size) << c.Name;
    EXPECT_EQ(grid.RowCount(), c.Size) << c.Name;
    // A row is read only as far as the case lists cells, so a short expected row makes no claim
    // about the cells to its right.
    for (std::size_t r = 0; r < c.Rows.size(); ++r)
      EXPECT_EQ(row(grid, static_cast<int>(r), static_cast<int>(c.Rows[r].size())), c.Rows[r])
          << c.Name << ", row " << r;
  }
}

TEST(MatrixText, PasteGrowsToHoldEveryLine) {
  for (bool lastLineEnd : {true, false}) {
    std::string text;
    for (int r = 0; r <= 10; ++r) {
      // Each cell holds row * 100 + column, for example 703 in row 7, column 3. The numbers are
      // all different, so a shifted or swapped cell shows up.
      for (int c = 0; c <= 10; ++c)
        text += (c ? "\t" : "") + std::to_string(r * 100 + c);
      if (r < 10 || lastLineEnd)
        text += "\r\n";
    }
    TTextGrid grid = newWindow();
    // The result is 11 with and without the last line end: a final CR LF closes the last line and
    // does not begin another.
    EXPECT_EQ(PasteText(grid, text), 11);
    ASSERT_EQ(grid.ColCount(), 11) << lastLineEnd;
    ASSERT_EQ(grid.RowCount(), 11) << lastLineEnd;
    for (int r = 0; r <= 10; ++r)
      for (int c = 0; c <= 10; ++c)
        ASSERT_EQ(grid.Cell(c, r), std::to_string(r * 100 + c)) << lastLineEnd;
  }
}

TEST(MatrixText, SaveWritesTheWholeGrid) {
  // The first line starts with a TAB because the corner cell is empty. Six cells need five TABs,
  // and no TAB follows the last cell.
  std::string expected = "\t1\t2\t3\t4\t5\r\n";
  for (int r = 1; r <= 5; ++r)
    expected += std::to_string(r) + "\t\t\t\t\t\r\n";
  EXPECT_EQ(MatrixText(newWindow()), expected);
}

TEST(MatrixText, SavedMatricesReadBackUnchanged) {
  TTextGrid demo;
  PasteDemo(demo);
  TTextGrid spaced = newWindow();
  spaced.SetCell(0, 0, "Two words");
  spaced.SetCell(1, 0, "Homo sapiens");
  spaced.SetCell(0, 1, "Homo sapiens");
  spaced.SetCell(1, 2, "0.5");
  TTextGrid small;
  SetMatrixSize(small, 2);
  small.SetCell(1, 2, "7");
  for (const TTextGrid *saved : {&demo, &spaced, &small}) {
    // The text is read into a 6 x 6 window, so the 3 x 3 grid passes only if reading also shrinks
    // the window, which a paste does not do.
    TTextGrid opened = newWindow();
    ReadMatrixText(opened, MatrixText(*saved));
    // The sizes are asserted first, since the rows below are read with the saved grid's bounds.
    ASSERT_EQ(opened.ColCount(), saved->ColCount());
    ASSERT_EQ(opened.RowCount(), saved->RowCount());
    for (int r = 0; r < saved->RowCount(); ++r)
      EXPECT_EQ(row(opened, r, saved->ColCount()), row(*saved, r, saved->ColCount()));
  }
  // Confirms that the demo brought a corner title with a blank into the loop above, so the TABs in
  // its line must have kept it in one cell.
  EXPECT_EQ(demo.Cell(0, 0), "Demo Matrix");
}

TEST(MatrixText, DemoShrinksTheGridAndKeepsHiddenCells) {
  TTextGrid grid;
  SetMatrixSize(grid, 7);
  grid.SetCell(7, 7, "x");
  grid.SetCell(3, 1, "upper");
  // The demo sets the size to five taxa and fills titles and the lower triangle. It clears nothing
  // else: "upper" above the diagonal stays, and so does "x", which now lies outside the grid.
  PasteDemo(grid);
  EXPECT_EQ(grid.ColCount(), 6);
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(row(grid, 0, 6), (Row{"Demo Matrix", "Human", "Chimpanzee", "Gorilla", "Orangutan", "Gibbon"}));
  EXPECT_EQ(row(grid, 5, 6), (Row{"Gibbon", "0.212", "0.225", "0.225", "0.222", ""}));
  EXPECT_EQ(grid.Cell(3, 1), "upper");
  EXPECT_EQ(grid.Cell(7, 7), "x");
}

TEST(MatrixText, CopyBlockPutsTheBlockAtTheOrigin) {
  TTextGrid source(6, 6);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c)
      source.SetCell(c, r, std::to_string(c) + ":" + std::to_string(r));
  TTextGrid target = newWindow();
  // The block is given as left, top, right, bottom with both ends included: columns 2 to 4 and
  // rows 1 to 3 make 3 x 3. The target shrinks from 6 x 6 to just that block.
  CopyBlock(source, {2, 1, 4, 3}, target);
  EXPECT_EQ(target.ColCount(), 3);
  EXPECT_EQ(target.RowCount(), 3);
  EXPECT_EQ(row(target, 0, 3), (Row{"2:1", "3:1", "4:1"}));
  EXPECT_EQ(row(target, 2, 3), (Row{"2:3", "3:3", "4:3"}));
}
