// SPDX-License-Identifier: MIT
#include "matrix/Newick.h"
#include "matrix/PhyloTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds a tree twice from each random distance matrix, once with BuildTree and once with
// BuildReferenceTree, and demands the same nodes, the same bits in their numbers and the same
// Newick text. Each case runs all the rounds for one tree method. A single generator feeds the
// rounds in turn, so the matrix of a round depends on the draws of those before it.
struct TTreeMethodCase {
  const char *Name;
  TTreeMethod Method;
};

// GoogleTest finds this by the argument's namespace and prints the name in place of the raw bytes.
void PrintTo(const TTreeMethodCase &c, std::ostream *out) { *out << c.Name; }

class FastTrees : public testing::TestWithParam<TTreeMethodCase> {};

// Stricter than ==, which takes 0.0 and -0.0 as equal.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Distances drawn from few values, so that many pairs tie at every step and
// only the tie rule decides; some matrices take short decimals, whose means
// need the rounding to 15 digits to tie again.
std::vector<double> tiedDistances(std::mt19937 &random, int n, int kind) {
  // One distance for each pair of taxa: none for n = 1, 6 for n = 4.
  std::vector<double> lower(static_cast<std::size_t>(n) * (n - 1) / 2);
  for (double &d : lower) {
    switch (kind) {
    case 0: d = random() % 3; break;
    case 1: d = 1 + random() % 2; break;
    case 2: d = (random() % 7) / 10.0; break;
    default: d = (random() % 1000) * 0.001 + (random() % 3 == 0 ? 0 : 0.1); break;
    }
  }
  return lower;
}

TEST_P(FastTrees, SameTreeAsTheFullScanOverMatricesRichInTies) {
  std::mt19937 random(21);
  for (int round = 0; round < 600; ++round) {
    // Sizes run from 1 to 37 and kinds from 0 to 3. As 37 and 4 share no factor, 148 rounds meet
    // each combination once, and 600 rounds meet each at least four times.
    const int n = 1 + round % 37;
    const int kind = round % 4;
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
      names.push_back("t" + std::to_string(i));
    const std::vector<double> lower = tiedDistances(random, n, kind);
    TPhyloTree fast, reference;
    fast.Method = reference.Method = GetParam().Method;
    fast.BuildTree(names, lower);
    reference.BuildReferenceTree(names, lower);
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(n) + " taxa");
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(fast.TreeNodes.size(), reference.TreeNodes.size());
    EXPECT_EQ(fast.MergeCount, reference.MergeCount);
    for (std::size_t i = 0; i < fast.TreeNodes.size(); ++i) {
      const TRecPhyloTree &a = fast.TreeNodes[i], &b = reference.TreeNodes[i];
      // Nodes are compared at the same place in both lists, so their order has to agree, not only
      // the shape of the tree.
      ASSERT_TRUE(a.Kind == b.Kind && a.Label == b.Label && a.Child1 == b.Child1 && a.Child2 == b.Child2 &&
                  sameBits(a.Value, b.Value) && sameBits(a.Length, b.Length))
          << "node " << i;
    }
    ASSERT_EQ(NewickText(fast), NewickText(reference));
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, FastTrees,
                         testing::Values(TTreeMethodCase{"UPGMA", TTreeMethod::UPGMA},
                                         TTreeMethodCase{"WPGMA", TTreeMethod::WPGMA},
                                         TTreeMethodCase{"NeighborJoining", TTreeMethod::NeighborJoining}),
                         [](const testing::TestParamInfo<TTreeMethodCase> &info) {
                           // GoogleTest takes only letters, digits and underscores here.
                           return std::string(info.param.Name);
                         });

} // namespace
