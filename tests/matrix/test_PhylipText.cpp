// SPDX-License-Identifier: MIT
#include "matrix/MatrixText.h"
#include "matrix/PhylipText.h"
#include "matrix/TextGrid.h"

#include <gtest/gtest.h>

namespace {

// Checks the PHYLIP reader and writer from both ends. The reading cases feed text to ParsePhylip
// and compare the names and the lower triangle, for square and triangular files with fixed or free
// name fields. The refused cases compare the error text. The writing tests start from a grid or
// from lists, produce text with PhylipText and parse it again. Distances travel as a flat list of
// the lower triangle, row by row without the diagonal.
struct ReadCase {
  const char *name;
  std::string text;
  std::vector<std::string> names;
  // For taxa a, b, c the order is b-a, c-a, c-b; one taxon has an empty list.
  std::vector<double> lower;
};

// Holds no state; it ties the single test body below to the list of cases, each of which runs as a
// test of its own.
class PhylipRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PhylipRead, NamesAndLowerTriangle) {
  const ReadCase &c = GetParam();
  TRecPhylipMatrix matrix;
  std::string error;
  ASSERT_TRUE(ParsePhylip(c.text, matrix, error)) << error;
  EXPECT_EQ(matrix.Names, c.names);
  EXPECT_EQ(PhylipLower(matrix), c.lower);
}

// A name field of ten characters may hold a blank, as in "Homo sap", and may touch its number, as
// in "Chimpanzee0". Longer names end at the first blank instead. A wrapped row goes on over line
// ends until it has as many distances as there are taxa. The case names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhylipRead,
    ::testing::Values(ReadCase{"SquareStrictNames",
                               "    3\nHomo sap  0 0.1 0.2\nPan       0.1 0 0.3\nGorilla   0.2 0.3 0\n",
                               {"Homo sap", "Pan", "Gorilla"},
                               {0.1, 0.2, 0.3}},
                      ReadCase{"NameOfTenTouchesItsNumber",
                               "2\nChimpanzee0 0.5\nGorilla_go0.5 0\n",
                               {"Chimpanzee", "Gorilla_go"},
                               {0.5}},
                      ReadCase{"LowerTriangleRelaxedNames",
                               "3\r\nHomo_sapiens_long\r\nPan_troglodytes 0.1\r\nGorilla 0.2 0.3\r\n",
                               {"Homo_sapiens_long", "Pan_troglodytes", "Gorilla"},
                               {0.1, 0.2, 0.3}},
                      ReadCase{
                          "WrappedRows", "3\na 0 1\n  2\nb 1 0\n3\nc 2 3 0\n", {"a", "b", "c"}, {1, 2, 3}},
                      ReadCase{"OneTaxon", "1\nsolo 0\n", {"solo"}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PhylipRead, RefusesBrokenFiles) {
  struct {
    const char *Text, *Error;
  } cases[] = {{"", "the file is empty"},
               {"three\na\n", "the first line does not give the number of taxa"},
               {"2\na 0 x\nb 1 0\n", "row 1 holds a distance that is not a number"},
               {"3\na 0 1 2\nb 1 0\n", "row 2 has 2 distances, not 3"},
               {"2\na\n", "the file ends before row 2"},
               {"1\na 0\nb 0\n", "more rows than the 1 taxa the first line gives"}};
  // Rows are counted from 1 without the line that holds the number of taxa. A full first row marks
  // the file as square, so a second row with 2 of 3 distances is an error and not a triangle.
  for (const auto &c : cases) {
    TRecPhylipMatrix matrix;
    std::string error;
    EXPECT_FALSE(ParsePhylip(c.Text, matrix, error)) << c.Text;
    EXPECT_EQ(error, c.Error) << c.Text;
  }
}

// The demo matrix written in both shapes reads back to the same names and
// distances, and goes through the matrix window's grid unchanged.
TEST(PhylipWrite, DemoReadsBack) {
  TTextGrid demo;
  PasteDemo(demo);
  std::vector<std::string> names;
  std::vector<double> lower;
  int col = -1, row = -1;
  ASSERT_TRUE(GridToPhylip(demo, ".", names, lower, col, row));
  const std::string square = PhylipText(names, lower, false);
  // These 58 characters take in the first row and the second up to its diagonal, which shows 0.095
  // mirrored on both sides.
  EXPECT_EQ(square.substr(0, 58), "5\nHuman      0 0.095 0.113 0.183 0.212\nChimpanzee 0.095 0 ");
  EXPECT_EQ(PhylipText(names, lower, true),
            "5\nHuman     \nChimpanzee 0.095\nGorilla    0.113 0.118\nOrangutan  0.183 0.201 0.195\n"
            "Gibbon     0.212 0.225 0.225 0.222\n");
  for (bool lowerTriangular : {false, true}) {
    TRecPhylipMatrix matrix;
    std::string error;
    ASSERT_TRUE(ParsePhylip(PhylipText(names, lower, lowerTriangular), matrix, error)) << error;
    EXPECT_EQ(matrix.Names, names);
    EXPECT_EQ(PhylipLower(matrix), lower);
    TTextGrid grid;
    // The file always has dots; the separator given here applies to the cells, so 0.095 appears as
    // "0,095".
    PhylipToGrid(matrix, ",", grid);
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Cell(5, 0), "Gibbon");
    EXPECT_EQ(grid.Cell(1, 2), "0,095");
    // A triangular file leaves the cells above the diagonal empty, while a square one fills them
    // from its own upper half.
    EXPECT_EQ(grid.Cell(2, 1), lowerTriangular ? "" : "0,095");
  }
}

// A matrix the program writes, in either shape, reads back as written.
TEST(PhylipWrite, EveryWrittenMatrixReadsBack) {
  struct {
    const char *name;
    std::vector<std::string> names;
    std::vector<double> lower;
  } cases[] = {
      {"one taxon", {"solo"}, {}},
      {"two taxa", {"a", "b"}, {0.5}},
      {"three taxa", {"Human", "Chimpanzee", "Gorilla"}, {0.095, 0.113, 0.118}},
  };
  for (const auto &c : cases)
    for (bool lowerTriangular : {false, true}) {
      const std::string text = PhylipText(c.names, c.lower, lowerTriangular);
      TRecPhylipMatrix matrix;
      std::string error;
      ASSERT_TRUE(ParsePhylip(text, matrix, error)) << c.name << " " << lowerTriangular << ": " << error;
      // Names without blanks come back unchanged, "Chimpanzee" included, which fills the ten
      // characters of the name field exactly.
      EXPECT_EQ(matrix.Names, c.names) << c.name;
      EXPECT_EQ(PhylipLower(matrix), c.lower) << c.name;
    }
}

TEST(PhylipWrite, NamesWithBlanksAndLongNames) {
  const std::string text = PhylipText({"Homo sapiens", "x"}, {0.25}, true);
  // The blank becomes an underscore, as a name longer than the field is read only up to its first
  // blank. The name is not cut to ten characters, while "x" is padded to ten.
  EXPECT_EQ(text, "2\nHomo_sapiens\nx          0.25\n");
  TRecPhylipMatrix matrix;
  std::string error;
  ASSERT_TRUE(ParsePhylip(text, matrix, error)) << error;
  // The underscore stays on reading, so a name with a blank does not come back as it was.
  EXPECT_EQ(matrix.Names, (std::vector<std::string>{"Homo_sapiens", "x"}));
}

} // namespace
