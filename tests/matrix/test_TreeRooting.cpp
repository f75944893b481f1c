#include "matrix/MatrixText.h"
#include "matrix/Newick.h"
#include "matrix/PhyloTree.h"
#include "matrix/TextGrid.h"
#include "matrix/TreeRooting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Distances between all taxa along the branches, which rooting anew must
// keep, and each node's depth below the root.
std::vector<std::vector<double>> taxonDistances(const TPhyloTree &tree, std::vector<double> &depth) {
  const int n = tree.LeafCount;
  std::vector<int> parent(tree.TreeNodes.size(), 0);
  for (std::size_t i = n + 1; i < tree.TreeNodes.size(); ++i)
    for (int child : {tree.TreeNodes[i].Child1, tree.TreeNodes[i].Child2})
      parent[child] = static_cast<int>(i);
  const int top = tree.TreeNodes[0].Child1;
  depth.assign(tree.TreeNodes.size(), 0.0);
  for (int i = top - 1; i >= 1; --i)
    depth[i] = depth[parent[i]] + tree.BranchLength(i, parent[i]);
  std::vector<std::vector<double>> d(n + 1, std::vector<double>(n + 1, 0.0));
  for (int a = 1; a <= n; ++a)
    for (int b = 1; b <= n; ++b) {
      std::map<int, bool> above;
      for (int x = a; x != top; x = parent[x])
        above[x] = true;
      int meet = b;
      while (meet != top && !above.count(meet))
        meet = parent[meet];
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
    for (int i = 0; i < j; ++i)
      lower.push_back(1 + random() % 1000 / 100.0);
  }
  TPhyloTree tree;
  tree.Method = TTreeMethod::NeighborJoining;
  tree.BuildTree(names, lower);
  return tree;
}

void expectSameDistances(const std::vector<std::vector<double>> &a, const std::vector<std::vector<double>> &b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 1; i < a.size(); ++i)
    for (std::size_t j = 1; j < a.size(); ++j)
      ASSERT_NEAR(a[i][j], b[i][j], 1e-9) << i << " " << j;
}

TEST(TreeRooting, MidpointHalvesTheLongestPathAndKeepsEveryDistance) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    TPhyloTree tree = randomNeighborJoining(seed, 2 + static_cast<int>(seed) % 12);
    std::vector<double> depth;
    const auto before = taxonDistances(tree, depth);
    ASSERT_TRUE(RootAtMidpoint(tree));
    ASSERT_EQ(tree.TreeNodes.size(), 2u * tree.LeafCount);
    const auto after = taxonDistances(tree, depth);
    expectSameDistances(before, after);
    double longest = 0, deepest = 0;
    for (int a = 1; a <= tree.LeafCount; ++a) {
      deepest = std::max(deepest, depth[a]);
      for (int b = 1; b <= tree.LeafCount; ++b)
        longest = std::max(longest, after[a][b]);
    }
    EXPECT_NEAR(deepest, longest / 2, 1e-9) << seed;
    // Children still come before their parents.
    for (std::size_t i = tree.LeafCount + 1; i < tree.TreeNodes.size(); ++i)
      EXPECT_TRUE(tree.TreeNodes[i].Child1 < static_cast<int>(i) && tree.TreeNodes[i].Child2 < static_cast<int>(i));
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
  EXPECT_TRUE(top.Child1 == 3 || top.Child2 == 3);
  expectSameDistances(before, taxonDistances(tree, depth));
  EXPECT_EQ(NewickText(tree).find("(Gorilla:"), 0u) << NewickText(tree);

  EXPECT_FALSE(RootAtOutgroup(tree, "Bonobo", error));
  EXPECT_EQ(error, "no taxon is called Bonobo");
}

TEST(Newick, WrittenTreesReadBackToTheSameText) {
  TTextGrid grid;
  PasteDemo(grid);
  for (TTreeMethod method : {TTreeMethod::UPGMA, TTreeMethod::WPGMA, TTreeMethod::NeighborJoining}) {
    TPhyloTree tree;
    tree.Method = method;
    int col = 0, row = 0;
    ASSERT_TRUE(tree.BuildTree(grid, ".", col, row));
    tree.TreeNodes[2].Label = "Pan 'troglodytes'";
    TPhyloTree again;
    std::string error;
    ASSERT_TRUE(ParseNewick(NewickText(tree), again, error)) << error;
    EXPECT_EQ(NewickText(again), NewickText(tree));
    EXPECT_EQ(again.LeafCount, 5);
  }
  TPhyloTree tree;
  std::string error;
  ASSERT_TRUE(ParseNewick("[a comment] ((A,B)90:1e-1, C_c:2, 'D''s':3)root;\n", tree, error)) << error;
  EXPECT_EQ(tree.LeafCount, 4);
  EXPECT_EQ(tree.TreeNodes[3].Label, "C c");
  EXPECT_EQ(tree.TreeNodes[4].Label, "D's");
  EXPECT_EQ(NewickText(tree), "((A:0,B:0):0.1,'C c':2,'D''s':3);");
  ASSERT_TRUE(ParseNewick("(((A:1):2):0.5,B:3);", tree, error)) << error;
  EXPECT_EQ(NewickText(tree), "(A:3.5,B:3);");
}

TEST(Newick, RefusesTextThatIsNoTree) {
  const struct {
    const char *Text, *Error;
  } cases[] = {{"(a,b", "a bracket is not closed at character 5"},
               {"(a,b));", "a closing bracket too many at character 6"},
               {"a,b;", "a comma outside the brackets at character 2"},
               {"(a:x,b);", "a branch length is not a number at character 4"},
               {"(a,b)", "the tree does not end with \";\" at character 6"},
               {"(a,b); (c,d);", "more text after the tree at character 8"},
               {"('a,b);", "a quoted name has no end at character 8"}};
  for (const auto &c : cases) {
    TPhyloTree tree;
    std::string error;
    EXPECT_FALSE(ParseNewick(c.Text, tree, error)) << c.Text;
    EXPECT_EQ(error, c.Error) << c.Text;
  }
}

TEST(TreeLayout, ToScalePlacesNodesByTheirDistanceFromTheRoot) {
  TPhyloTree tree;
  std::string error;
  ASSERT_TRUE(ParseNewick("((A:1,B:3):1,C:2);", tree, error));
  tree.ToScale = true;
  tree.LayoutTree();
  // The farthest taxon, B at 4, stands at the plot's right edge.
  const int left = TPhyloTree::ScaleLeft, right = tree.PlotRight();
  const auto x = [&](double depth) { return left + static_cast<int>(std::lround(depth * (right - left) / 4)); };
  EXPECT_EQ(tree.TreeNodes[1].X, x(2));
  EXPECT_EQ(tree.TreeNodes[2].X, x(4));
  EXPECT_EQ(tree.TreeNodes[3].X, x(2));
  EXPECT_EQ(tree.TreeNodes[4].X, x(1));
  EXPECT_EQ(tree.TreeNodes[5].X, left);
  EXPECT_EQ(tree.TreeNodes[0].X, TPhyloTree::PlotLeft);
  // Rows leave room for the scale bar at the foot.
  EXPECT_LT(tree.TreeNodes[3].Y, tree.PlotBottom() - TPhyloTree::ScaleBarHeight);
}

} // namespace
