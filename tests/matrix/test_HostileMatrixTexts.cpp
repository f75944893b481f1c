// SPDX-License-Identifier: MIT
// Matrix texts as users type or paste them: ragged rows, very wide lines,
// NUL bytes, the other locale's numbers, and matrices too small to hold a
// distance. Each reads without harm and says where it stops.
#include "matrix/MatrixCalc.h"
#include "matrix/MatrixStatistics.h"
#include "matrix/MatrixText.h"
#include "matrix/PhyloTree.h"
#include "matrix/TextGrid.h"
#include "matrix/TreeDrawing.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(HostileMatrixText, RaggedRowsReadAtTheSizeOfTheLines) {
  TTextGrid grid;
  // Row 2 is short, row 3 is long: the grid is 4 x 4, missing cells empty.
  EXPECT_EQ(ReadMatrixText(grid, "\t1\t2\t3\r\n1\t0\r\n2\t1\t0\t9\t9\t9\r\n3\t2\t1\t0\r\n"), 4);
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(2, 1), "");
  TRecMatrixStatistics stats = MatrixStatistics(grid, ".");
  EXPECT_EQ(stats.Cols, 3);
  EXPECT_DOUBLE_EQ(stats.Max, 9);
  TPhyloTree tree;
  int col = 0, row = 0;
  EXPECT_TRUE(tree.BuildTree(grid, ".", col, row));
  EXPECT_EQ(tree.LeafCount, 3);
}

// 10,000 columns on each of three lines: the matrix is 3 x 3 and the text
// beyond stays in the cells.
TEST(HostileMatrixText, TenThousandColumns) {
  std::string line;
  for (int c = 0; c < 10000; ++c)
    line += std::to_string(c % 7) + "\t";
  line += "\r\n";
  TTextGrid grid;
  EXPECT_EQ(ReadMatrixText(grid, line + line + line), 3);
  EXPECT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.Cell(9999, 2), "3");
  EXPECT_DOUBLE_EQ(MatrixStatistics(grid, ".").Max, 2);
}

// A NUL byte is a character of its cell; the cell is no number, so the tree
// names the cell and the statistics pass over it as text.
TEST(HostileMatrixText, NulBytesStayInTheirCell) {
  TTextGrid grid;
  EXPECT_EQ(ReadMatrixText(grid, "\t1\t2\r\n1\t0\t\r\n2\t0.\0"
                                 "5\t0\r\n"s),
            3);
  EXPECT_EQ(grid.Cell(1, 2), "0.\0"
                             "5"s);
  TPhyloTree tree;
  int col = 0, row = 0;
  EXPECT_FALSE(tree.BuildTree(grid, ".", col, row));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(NonNumericMessage(col, row), NonNumericMessage(1, 2));
  // Round trip: the file keeps the byte.
  EXPECT_NE(MatrixText(grid).find("0.\0"
                                  "5"s),
            std::string::npos);
}

// "0,5" under ".": the tree stops at the cell. "0.5" and "0,5" under ","
// both build: "." is read under every locale.
TEST(HostileMatrixText, OtherLocaleNumbersNameTheirCell) {
  TTextGrid grid;
  ReadMatrixText(grid, "\tA\tB\r\nA\t0\t\r\nB\t0,5\t0\r\n");
  TPhyloTree tree;
  int col = 0, row = 0;
  EXPECT_FALSE(tree.BuildTree(grid, ".", col, row));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 2);
  for (const char *text : {"\tA\tB\r\nA\t0\t\r\nB\t0,5\t0\r\n", "\tA\tB\r\nA\t0\t\r\nB\t0.5\t0\r\n"}) {
    TTextGrid both;
    ReadMatrixText(both, text);
    TPhyloTree built;
    ASSERT_TRUE(built.BuildTree(both, ",", col, row)) << text;
    EXPECT_DOUBLE_EQ(built.TreeNodes.back().Value, 0.5) << text;
  }
}

// Matrices of size 0 (nothing, or only the title cell) and 1 (one taxon):
// statistics, the calculator and every tree method give an answer, and the
// tree can be drawn.
TEST(HostileMatrixText, SizeZeroAndOne) {
  const struct {
    const char *Text;
    int Size;
  } cases[] = {{"", 0}, {"\r\n", 0}, {"x", 0}, {"\tA\r\nA\t0\r\n", 1}};
  for (const auto &c : cases) {
    TTextGrid grid;
    ReadMatrixText(grid, c.Text);
    TRecMatrixStatistics stats = MatrixStatistics(grid, ".");
    EXPECT_EQ(std::max(stats.Cols, 0), c.Size) << c.Text;
    {
      // Dividing the one distance by zero is refused with a message.
      std::vector<TFailure> failures;
      for (TCalcRange range : {TCalcRange::All, TCalcRange::Upper, TCalcRange::Diagonal, TCalcRange::Lower})
        for (TFailure &failure : CalcRange(grid, range, {1, 1, 1, 1}, '/', 0.0, "."))
          failures.push_back(failure);
      EXPECT_EQ(failures.empty(), c.Size == 0) << c.Text;
      for (const TFailure &failure : failures)
        EXPECT_EQ(failure.Text(), "ERROR calculating matrix.");
    }
    for (TTreeMethod method : {TTreeMethod::UPGMA, TTreeMethod::WPGMA, TTreeMethod::NeighborJoining}) {
      TPhyloTree tree;
      tree.Method = method;
      int col = 0, row = 0;
      EXPECT_TRUE(tree.BuildTree(grid, ".", col, row)) << c.Text;
      EXPECT_EQ(tree.LeafCount, c.Size) << c.Text;
      tree.LayoutTree();
      EXPECT_FALSE(DrawTree(tree).isNull()) << c.Text;
    }
  }
}

// A folder or a device is no matrix file.
TEST(HostileMatrixText, FoldersAndDevicesAreNotRead) {
  TTempDir dir;
  std::string text = "kept";
  for (const std::string &name : {dir.Path(), "/dev/zero"s, dir.File("missing")}) {
    EXPECT_FALSE(ReadMatrixFile(name, text)) << name;
    EXPECT_EQ(text, "kept") << name;
  }
}

} // namespace
