// SPDX-License-Identifier: MIT
#include "matrix/MatrixText.h"
#include "matrix/Newick.h"
#include "matrix/PhyloTree.h"
#include "matrix/TextGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

TPhyloTree joined(const std::vector<std::string> &names, const std::vector<double> &lower) {
  TPhyloTree tree;
  tree.Method = TTreeMethod::NeighborJoining;
  tree.BuildTree(names, lower);
  return tree;
}

// The length of the path between two nodes of a tree given by each node's
// parent (-1 at the root) and the length of the branch above it.
double pathLength(const std::vector<int> &parent, const std::vector<double> &length, int a, int b) {
  std::map<int, double> up; // ancestor of a -> distance from a
  double sum = 0;
  for (int x = a; x >= 0; x = parent[x]) {
    up[x] = sum;
    sum += length[x];
  }
  sum = 0;
  for (int x = b; x >= 0; x = parent[x]) {
    if (up.count(x))
      return sum + up[x];
    sum += length[x];
  }
  return -1;
}

double pathLength(const TPhyloTree &tree, int a, int b) {
  std::vector<int> parent(tree.TreeNodes.size(), -1);
  std::vector<double> length;
  for (std::size_t i = tree.LeafCount + 1; i < tree.TreeNodes.size(); ++i) {
    parent[tree.TreeNodes[i].Child1] = static_cast<int>(i);
    parent[tree.TreeNodes[i].Child2] = static_cast<int>(i);
  }
  for (const TRecPhyloTree &node : tree.TreeNodes)
    length.push_back(node.Length);
  return pathLength(parent, length, a, b);
}

TEST(NeighborJoining, DemoMatrixBranchLengths) {
  TTextGrid grid;
  PasteDemo(grid);
  TPhyloTree tree;
  tree.Method = TTreeMethod::NeighborJoining;
  int col = -1, row = -1;
  ASSERT_TRUE(tree.BuildTree(grid, ".", col, row));
  ASSERT_EQ(tree.TreeNodes.size(), 10u);
  EXPECT_EQ(tree.MergeCount, 4);
  const std::vector<TRecPhyloTree> &nodes = tree.TreeNodes;
  const double taxa[] = {0.042375, 0.052625, 0.060125, 0.097166667, 0.124833333};
  for (int i = 1; i <= 5; ++i)
    EXPECT_NEAR(nodes[i].Length, taxa[i - 1], 5e-9) << nodes[i].Label;
  // Joins: Orangutan+Gibbon, Human+Chimpanzee, Gorilla+(Orangutan, Gibbon),
  // then the top node holds the two clusters left.
  struct {
    int Child1, Child2;
  } expected[] = {{4, 5}, {1, 2}, {3, 6}, {7, 8}};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(nodes[6 + j].Child1, expected[j].Child1) << j;
    EXPECT_EQ(nodes[6 + j].Child2, expected[j].Child2) << j;
  }
  EXPECT_NEAR(nodes[6].Length, 0.038875, 1e-12);
  EXPECT_NEAR(nodes[7].Length, 0.007875, 1e-12);
  EXPECT_EQ(nodes[8].Length, 0.0); // the tree is rooted at the last join
  EXPECT_EQ(nodes[0].Child1, 9);
  EXPECT_EQ(NewickText(tree), "((Human:0.042375,Chimpanzee:0.052625):0.007875,Gorilla:0.060125,"
                              "(Orangutan:0.0971666666666667,Gibbon:0.124833333333333):0.038875);");
}

TEST(NeighborJoining, SmallMatrices) {
  TPhyloTree one = joined({"solo"}, {});
  EXPECT_EQ(one.TreeNodes.size(), 2u);
  EXPECT_EQ(one.TreeNodes[0].Child1, 1);
  EXPECT_EQ(NewickText(one), "solo;");

  TPhyloTree two = joined({"a", "b"}, {0.3});
  ASSERT_EQ(two.TreeNodes.size(), 4u);
  EXPECT_DOUBLE_EQ(pathLength(two, 1, 2), 0.3);
  EXPECT_EQ(NewickText(two), "(a:0.3,b:0);");

  // Three taxa: the star tree, each branch from the three-point formula.
  TPhyloTree three = joined({"a", "b", "c"}, {3, 4, 5});
  EXPECT_NEAR(three.TreeNodes[1].Length, 1, 1e-12);
  EXPECT_NEAR(three.TreeNodes[2].Length, 2, 1e-12);
  EXPECT_NEAR(three.TreeNodes[3].Length, 3, 1e-12);
}

// The distances between the leaves of a tree are recovered exactly by
// neighbor joining: random trees with random branch lengths, their path
// lengths as the matrix, and every path of the built tree compared.
TEST(NeighborJoining, RecoversAdditiveDistancesOfRandomTrees) {
  std::mt19937 random(20261222);
  for (int trial = 0; trial < 40; ++trial) {
    const int n = 3 + trial % 10;
    // A random tree grown by splitting a random branch: nodes 0..n-1 are the
    // taxa, parent[] and length[] describe every node but the first.
    std::vector<int> parent{-1};
    std::vector<double> length{0};
    std::vector<int> leaves{0};
    std::uniform_real_distribution<double> branch(0.05, 1.0);
    while (static_cast<int>(leaves.size()) < n) {
      const int at = leaves[random() % leaves.size()];
      const int inner = static_cast<int>(parent.size());
      parent.push_back(parent[at]);
      length.push_back(parent[at] < 0 ? 0 : length[at]);
      parent[at] = inner;
      length[at] = branch(random);
      parent.push_back(inner);
      length.push_back(branch(random));
      leaves.push_back(static_cast<int>(parent.size()) - 1);
    }
    std::vector<std::string> names;
    std::vector<double> lower;
    for (int j = 0; j < n; ++j) {
      names.push_back("t" + std::to_string(j));
      for (int i = 0; i < j; ++i)
        lower.push_back(pathLength(parent, length, leaves[i], leaves[j]));
    }
    TPhyloTree tree = joined(names, lower);
    ASSERT_EQ(tree.TreeNodes.size(), 2u * n) << trial;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < j; ++i)
        EXPECT_NEAR(pathLength(tree, i + 1, j + 1), lower[j * (j - 1) / 2 + i], 1e-9)
            << "trial " << trial << ", taxa " << i << " and " << j;
  }
}

} // namespace
