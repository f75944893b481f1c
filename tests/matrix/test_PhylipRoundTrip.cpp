/*
 * Writes small matrices with PhylipText in the square and the lower triangular shape, parses them
 * again and compares names and distances.
 */
#include "matrix/PhylipText.h"

#include <gtest/gtest.h>

namespace {

// A matrix the program writes, in either shape, reads back as written.
TEST(PhylipRoundTrip, EveryWrittenMatrixReadsBack) {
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
      EXPECT_EQ(matrix.Names, c.names) << c.name;
      // The doubles are compared exactly, so the written text must keep all their digits. For one
      // taxon the lower triangle is an empty list.
      EXPECT_EQ(PhylipLower(matrix), c.lower) << c.name;
    }
}

} // namespace
