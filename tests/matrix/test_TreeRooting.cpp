// SPDX-License-Identifier: MIT
#include "matrix/MatrixText.h"
#include "matrix/Newick.h"
#include "matrix/PhyloTree.h"
#include "matrix/TextGrid.h"
#include "matrix/TreeRooting.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Distances between all taxa along the branches, which rooting anew must
// keep, and each node's depth below the root.
std::vector<std::vector<double>> taxonDistances(const TPhyloTree &tree, std::vector<double> &depth) {
  // Taxa take indexes 1 to n and inner nodes follow from n + 1. Slot 0 only points at the root
  // through its Child1, and a parent of 0 means none was recorded.
  const int n = tree.LeafCount;
  std::vector<int> parent(tree.TreeNodes.size(), 0);
  for (std::size_t i = n + 1; i < tree.TreeNodes.size(); ++i)
    for (int child : {tree.TreeNodes[i].Child1, tree.TreeNodes[i].Child2})
      parent[child] = static_cast<int>(i);
  const int top = tree.TreeNodes[0].Child1;
  depth.assign(tree.TreeNodes.size(), 0.0);
  // Downwards, because children have lower indexes than their parents: parent[i] has its depth by
  // the time node i needs it. The root keeps depth 0.
  for (int i = top - 1; i >= 1; --i)
    depth[i] = depth[parent[i]] + tree.BranchLength(i, parent[i]);
  std::vector<std::vector<double>> d(n + 1, std::vector<double>(n + 1, 0.0));
  for (int a = 1; a <= n; ++a)
    for (int b = 1; b <= n; ++b) {
      // The nodes on the way from a up to the root, a itself included, so for a == b the paths
      // meet at once and the distance is 0.
      std::map<int, bool> above;
      for (int x = a; x != top; x = parent[x])
        above[x] = true;
      int meet = b;
      while (meet != top && !above.count(meet))
        meet = parent[meet];
      // The stretch from the root to the meeting node is in both depths. Depths 3 and 4 that meet
      // at depth 1 give 3 + 4 - 2 = 5.
      d[a][b] = depth[a] + depth[b] - 2 * depth[meet];
    }
  return d;
}

TPhyloTree randomNeighborJoining(unsigned seed, int n) {
  std::mt19937 random(seed);
  std::vector<std::string> names;
  std::vector<double> lower;
  for (int j = 0; j < n; ++j) {
    names.push_back("t" + std::to_string(j));
    // The lower triangle row by row, n(n-1)/2 values from 1 to 10.99. The remainder is taken
    // before the division, so 1234 gives 1 + 2.34.
    for (int i = 0; i < j; ++i)
      lower.push_back(1 + random() % 1000 / 100.0);
  }
  TPhyloTree tree;
  tree.Method = TTreeMethod::NeighborJoining;
  tree.BuildTree(names, lower);
  return tree;
}

// Index 0 is no taxon and is skipped. A failed ASSERT leaves only this helper, not the test that
// called it.
void expectSameDistances(const std::vector<std::vector<double>> &a,
                         const std::vector<std::vector<double>> &b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 1; i < a.size(); ++i)
    for (std::size_t j = 1; j < a.size(); ++j)
      ASSERT_NEAR(a[i][j], b[i][j], 1e-9) << i << " " << j;
}

TEST(TreeRooting, MidpointHalvesTheLongestPathAndKeepsEveryDistance) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    // Between 2 and 13 taxa: seed 11 gives 13, and seed 12 gives the smallest tree, a single pair.
    TPhyloTree tree = randomNeighborJoining(seed, 2 + static_cast<int>(seed) % 12);
    std::vector<double> depth;
    const auto before = taxonDistances(tree, depth);
    ASSERT_TRUE(RootAtMidpoint(tree));
    // Rooting must not leave a spare node behind: n taxa, n - 1 inner nodes and slot 0 make 2n.
    ASSERT_EQ(tree.TreeNodes.size(), 2u * tree.LeafCount);
    const auto after = taxonDistances(tree, depth);
    expectSameDistances(before, after);
    double longest = 0, deepest = 0;
    for (int a = 1; a <= tree.LeafCount; ++a) {
      deepest = std::max(deepest, depth[a]);
      for (int b = 1; b <= tree.LeafCount; ++b)
        longest = std::max(longest, after[a][b]);
    }
    // Both ends of the longest path lie at half its length, and a deeper taxon would make a longer
    // path.
    EXPECT_NEAR(deepest, longest / 2, 1e-9) << seed;
    // Children still come before their parents.
    for (std::size_t i = tree.LeafCount + 1; i < tree.TreeNodes.size(); ++i)
      EXPECT_TRUE(tree.TreeNodes[i].Child1 < static_cast<int>(i) &&
                  tree.TreeNodes[i].Child2 < static_cast<int>(i));
  }
}

TEST(TreeRooting, OutgroupHangsFromTheRoot) {
  TTextGrid grid;
  PasteDemo(grid);
  TPhyloTree tree;
  tree.Method = TTreeMethod::NeighborJoining;
  int col = 0, row = 0;
  ASSERT_TRUE(tree.BuildTree(grid, ".", col, row));
  std::vector<double> depth;
  const auto before = taxonDistances(tree, depth);
  std::string error;
  ASSERT_TRUE(RootAtOutgroup(tree, "Gorilla", error)) << error;
  const TRecPhyloTree &top = tree.TreeNodes[tree.TreeNodes[0].Child1];
  // Gorilla is taxon 3 of the demo matrix, and it may be either child of the root.
  EXPECT_TRUE(top.Child1 == 3 || top.Child2 == 3);
  expectSameDistances(before, taxonDistances(tree, depth));
  EXPECT_EQ(NewickText(tree).find("(Gorilla:"), 0u) << NewickText(tree);

  EXPECT_FALSE(RootAtOutgroup(tree, "Bonobo", error));
  EXPECT_EQ(error, "no taxon is called Bonobo");
}

} // namespace
