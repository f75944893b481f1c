// SPDX-License-Identifier: MIT
#include "DemoMatrix.h"

#include "matrix/MatrixCalc.h"

#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

// Every cell text of the first `size` rows and columns.
std::map<std::pair<int, int>, std::string> cells(const TCellGrid &grid, int size) {
  // Keyed by column, then row, in the order of the arguments of Cell.
  std::map<std::pair<int, int>, std::string> all;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c)
      all[{c, r}] = grid.Cell(c, r);
  return all;
}

} // namespace

TEST(MatrixCalc, RangesChangeExactlyTheirCells) {
  struct {
    const char *Name;
    TCalcRange Range;
    char Op;
    double Operand;
    // Tells only how column and row must relate; the loop below adds the limits 1 to 5. The
    // lambdas capture nothing, so they convert to a plain function pointer.
    bool (*Inside)(int c, int r);
    const char *Result; // of an empty cell inside the range
  } cases[] = {
      {"diagonal + 1", TCalcRange::Diagonal, '+', 1, [](int c, int r) { return c == r; }, "1"},
      {"upper * 2", TCalcRange::Upper, '*', 2, [](int c, int r) { return c > r; }, "0"},
      {"lower - 1.5", TCalcRange::Lower, '-', 1.5, [](int c, int r) { return c < r; }, "-1.5"},
      {"all / 4", TCalcRange::All, '/', 4, [](int, int) { return true; }, "0"},
      {"selected * 3", TCalcRange::Selected, '*', 3,
       [](int c, int r) { return c >= 2 && c <= 3 && r >= 1 && r <= 3; }, "0"},
  };
  for (const auto &c : cases) {
    TScriptedUserInterface ui;
    TTextGrid grid = newWindow();
    // Lies outside the 5 x 5 matrix but within the 7 x 7 cells compared, so a calculation that ran
    // past the edge would show.
    grid.SetCell(6, 6, "hidden");
    auto before = cells(grid, 7);
    // The rectangle covers columns 2 to 3 and rows 1 to 3, as the last case expects. The other
    // ranges must give their own cells in spite of it.
    CalcRange(grid, c.Range, {2, 1, 3, 3}, c.Op, c.Operand, ".");
    EXPECT_TRUE(ui.Events.empty()) << c.Name;
    for (const auto &[at, text] : cells(grid, 7)) {
      auto [col, row] = at;
      // Row 0 and column 0 hold the titles. Without these limits the diagonal case would also
      // expect a change at (0,0) and (6,6), where c == r holds too.
      bool inside = col >= 1 && row >= 1 && col <= 5 && row <= 5 && c.Inside(col, row);
      EXPECT_EQ(text, inside ? std::string(c.Result) : before[at])
          << c.Name << " (" << col << "," << row << ")";
    }
  }
}

TEST(MatrixCalc, ComputesValuesInTheGeneralFormat) {
  TScriptedUserInterface ui;
  TTextGrid grid = demo();
  // The demo has 0.095 in cell (1,2), which three times over must read 0.285, with no trailing
  // digits from binary rounding.
  CalcRange(grid, TCalcRange::Lower, {}, '*', 3, ".");
  EXPECT_EQ(grid.Cell(1, 2), "0.285");
  EXPECT_EQ(grid.Cell(4, 5), "0.666");
  TTextGrid comma = demo();
  // With a comma as separator the cell is both read and written that way: 0,5 + 0.25 gives 0,75.
  comma.SetCell(1, 2, "0,5");
  CalcRange(comma, TCalcRange::Lower, {}, '+', 0.25, ",");
  EXPECT_EQ(comma.Cell(1, 2), "0,75");
}

// The texts of the failures of one calculation, in order.
std::vector<std::string> texts(const std::vector<TFailure> &failures) {
  std::vector<std::string> result;
  for (const TFailure &failure : failures)
    result.push_back(failure.Text());
  return result;
}

TEST(MatrixCalc, FailingCellsAreEmptiedAfterAMessageEach) {
  TTextGrid grid = demo();
  const std::vector<std::string> messages = texts(CalcRange(grid, TCalcRange::All, {}, '/', 0, "."));
  int division = 0, other = 0;
  for (const std::string &m : messages) {
    division += m == "ERROR. Division by zero";
    other += m == "ERROR calculating matrix.";
  }
  // Ten is the number of cells below the diagonal of a 5 x 5 matrix, where the distances stand.
  // The other 15 are zero or empty, and 0 / 0 gives the general message instead.
  EXPECT_EQ(division, 10);
  EXPECT_EQ(other, 15);
  // Equals 10 + 15, so there is one message for each cell and no third kind.
  EXPECT_EQ(messages.size(), 25u);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c)
      EXPECT_EQ(grid.Cell(c, r), "");
  // Even the range All leaves the titles alone.
  EXPECT_EQ(grid.Cell(1, 0), "Human");
}

TEST(MatrixCalc, TextCellsAndTitlesFailAlone) {
  TTextGrid grid = demo();
  grid.SetCell(2, 2, "abc");
  // A selection that reaches into the title row, as when the titles are not fixed.
  EXPECT_EQ(texts(CalcRange(grid, TCalcRange::Selected, {1, 0, 2, 2}, '+', 1, ".")),
            (std::vector<std::string>{"ERROR calculating matrix.", "ERROR calculating matrix.",
                                      "ERROR calculating matrix."}));
  EXPECT_EQ(grid.Cell(1, 0), ""); // "Human"
  EXPECT_EQ(grid.Cell(2, 0), ""); // "Chimpanzee"
  EXPECT_EQ(grid.Cell(2, 2), ""); // "abc"
  // The selection holds six cells, columns 1 to 2 of rows 0 to 2. Three are text and fail; the
  // other three still get their 1 added, as 0.095 becomes 1.095, so a failure does not end the
  // calculation.
  EXPECT_EQ(grid.Cell(1, 1), "1");
  EXPECT_EQ(grid.Cell(1, 2), "1.095");
  EXPECT_EQ(grid.Cell(2, 1), "1");
}
