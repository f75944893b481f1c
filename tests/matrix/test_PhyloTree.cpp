// SPDX-License-Identifier: MIT
#include "matrix/MatrixText.h"
#include "matrix/Newick.h"
#include "matrix/PhyloTree.h"
#include "matrix/TextGrid.h"

#include "core/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A matrix grid from rows of cells; row 0 the titles, column 0 the names.
TTextGrid matrix(const std::vector<std::vector<std::string>> &rows) {
  // The number of rows gives both sides of the grid. A row may be shorter than that, and its
  // remaining cells stay empty.
  TTextGrid grid(static_cast<int>(rows.size()), static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      grid.SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
  return grid;
}

TTextGrid demo() {
  TTextGrid grid;
  PasteDemo(grid);
  return grid;
}

// One join as the tests expect it: the two nodes joined and their distance. Taxa have the numbers
// 1 to n, and joins go on from n + 1 in the order they are made.
struct TJoin {
  int Child1, Child2;
  double Value;
  bool operator==(const TJoin &o) const {
    // The distance is compared without a tolerance, which holds because the tree keeps new
    // distances to fifteen digits.
    return Child1 == o.Child1 && Child2 == o.Child2 && Value == o.Value;
  }
};

// Builds the tree and returns its joins in order. On the way it checks the frame common to these
// trees: node 0 is the root, the n taxa follow, then n - 1 joins, 2n nodes in all.
std::vector<TJoin> joins(const TCellGrid &grid, TTreeMethod method) {
  TPhyloTree tree;
  tree.Method = method;
  int col = -1, row = -1;
  EXPECT_TRUE(tree.BuildTree(grid, ".", col, row));
  EXPECT_EQ(tree.TreeNodes.size(), 2 * static_cast<std::size_t>(tree.LeafCount));
  std::vector<TJoin> result;
  for (std::size_t i = tree.LeafCount + 1; i < tree.TreeNodes.size(); ++i) {
    const TRecPhyloTree &node = tree.TreeNodes[i];
    EXPECT_EQ(node.Kind, 2);
    EXPECT_EQ(node.Label, std::to_string(i));
    result.push_back({node.Child1, node.Child2, node.Value});
  }
  // The root has the last join as its child. With one taxon there is no join, and the child is
  // node 1, the taxon itself.
  EXPECT_EQ(tree.TreeNodes[0].Child1, static_cast<int>(tree.TreeNodes.size()) - 1);
  EXPECT_EQ(tree.MergeCount, static_cast<int>(result.size()));
  return result;
}

// Lets a failed comparison print the joins in readable form. It stands in the namespace of TJoin
// so that the test library finds it.
std::ostream &operator<<(std::ostream &out, const TJoin &j) {
  return out << "(" << j.Child1 << "," << j.Child2 << ":" << j.Value << ")";
}

} // namespace

TEST(PhyloTree, JoinsTheClosestPairFirst) {
  // Both methods agree here because the clusters averaged are of equal size or at equal distances.
  // In the leftmost case a and c join at 2, and b is then (5 + 2) / 2 = 3.5 away from them.
  struct {
    const char *Name;
    TTextGrid Grid;
    std::vector<TJoin> Joins; // the same under both methods
  } cases[] = {
      {"one taxon", matrix({{"", "a"}, {"a"}}), {}},
      {"two taxa", matrix({{"", "a", "b"}, {"a"}, {"b", "0.7"}}), {{1, 2, 0.7}}},
      {"equal distances in rows 2 and 4: row 2 first",
       matrix({{""}, {"a"}, {"b", "1"}, {"c", "5", "5"}, {"d", "5", "5", "1"}}),
       {{1, 2, 1}, {3, 4, 1}, {5, 6, 5}}},
      {"equal distances in one row: leftmost first",
       matrix({{""}, {"a"}, {"b", "5"}, {"c", "2", "2"}}),
       {{1, 3, 2}, {2, 4, 3.5}}},
      {"an empty cell is distance 0",
       matrix({{""}, {"a"}, {"b", "1"}, {"c", "2", ""}}),
       {{2, 3, 0}, {1, 4, 1.5}}},
      {"the upper triangle is ignored",
       matrix({{"", "1", "2", "3"}, {"a", "9", "0", "0"}, {"b", "1", "9", "0"}, {"c", "2", "3", "9"}}),
       {{1, 2, 1}, {3, 4, 2.5}}},
  };
  for (const auto &c : cases)
    for (TTreeMethod method : {TTreeMethod::UPGMA, TTreeMethod::WPGMA})
      EXPECT_EQ(joins(c.Grid, method), c.Joins) << c.Name;
}

TEST(PhyloTree, DemoUnderBothMethods) {
  // The methods part at the third join, Orangutan to Gorilla and the pair Human, Chimpanzee. WPGMA
  // takes the mean of 0.195 and the pair's 0.192, which is 0.1935; UPGMA weighs the three taxa
  // alike, 0.579 / 3 = 0.193.
  EXPECT_EQ(joins(demo(), TTreeMethod::WPGMA),
            (std::vector<TJoin>{{1, 2, 0.095}, {3, 6, 0.1155}, {4, 7, 0.1935}, {5, 8, 0.221875}}));
  EXPECT_EQ(joins(demo(), TTreeMethod::UPGMA),
            (std::vector<TJoin>{{1, 2, 0.095}, {3, 6, 0.1155}, {4, 7, 0.193}, {5, 8, 0.221}}));
  TPhyloTree tree;
  int col, row;
  tree.BuildTree(demo(), ".", col, row);
  EXPECT_EQ(tree.TreeNodes[0].Label, "Root");
  EXPECT_EQ(tree.TreeNodes[1].Label, "Human");
  EXPECT_EQ(tree.TreeNodes[5].Label, "Gibbon");
  EXPECT_EQ(tree.TreeNodes[5].Kind, 1);
}

TEST(PhyloTree, NewDistancesKeepFifteenDigits) {
  // The mean of 0.1 and 0.1999999999999999 lies just below 0.15 but is kept as
  // 0.15, so the earlier pair (d, e) at 0.15 wins the tie.
  TTextGrid grid = matrix({{""},
                           {"a"},
                           {"b", "0.01"},
                           {"c", "0.1", "0.1999999999999999"},
                           {"d", "0.9", "0.9", "0.9"},
                           {"e", "0.9", "0.9", "0.9", "0.15"}});
  // Without the rounding the pair (3, 6) would be closer than (4, 5), and the second and third
  // joins would change places.
  for (TTreeMethod method : {TTreeMethod::UPGMA, TTreeMethod::WPGMA})
    EXPECT_EQ(joins(grid, method),
              (std::vector<TJoin>{{1, 2, 0.01}, {4, 5, 0.15}, {3, 6, 0.15}, {7, 8, 0.9}}));
}

TEST(PhyloTree, ReportsTheCellThatIsNotANumber) {
  TTextGrid grid = demo();
  // Two cells hold texts, but only the one below the diagonal is read, so column 2, row 4 is
  // reported.
  grid.SetCell(2, 4, "x1");
  grid.SetCell(3, 1, "ignored: upper triangle");
  TPhyloTree tree;
  int col = 0, row = 0;
  EXPECT_FALSE(tree.BuildTree(grid, ".", col, row));
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 4);
}

// UPGMA is average linkage: the distance of two clusters is the mean of the
// distances between their taxa. Computed here from the original matrix.
TEST(PhyloTree, UpgmaIsAverageLinkage) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> value(0.01, 1.0);
  for (int trial = 0; trial < 40; ++trial) {
    // The sizes run from 2 to 12 taxa.
    const int n = 2 + trial % 11;
    std::vector<std::vector<double>> d(n, std::vector<double>(n, 0));
    std::vector<std::string> names;
    std::vector<double> lower;
    for (int j = 0; j < n; ++j) {
      names.push_back("t" + std::to_string(j));
      // The list takes the lower triangle row by row, the order BuildTree reads, while d gets each
      // value on both sides so that it can be looked up either way round.
      for (int i = 0; i < j; ++i)
        lower.push_back(d[i][j] = d[j][i] = value(random));
    }
    TPhyloTree tree;
    tree.BuildTree(names, lower);

    // The taxa under each node of the built tree.
    std::vector<std::set<int>> members(tree.TreeNodes.size());
    // Node i of the tree is taxon i - 1 of the matrix. The set of node 0, the root, stays empty.
    for (int i = 1; i <= n; ++i)
      members[i] = {i - 1};
    std::vector<std::set<int>> clusters;
    for (int i = 0; i < n; ++i)
      clusters.push_back({i});
    // Follows the joins in the order they were made and repeats each by brute force over the
    // clusters still left. The children of node k have lower numbers, so their members are already
    // known.
    for (std::size_t k = n + 1; k < tree.TreeNodes.size(); ++k) {
      const TRecPhyloTree &node = tree.TreeNodes[k];
      std::size_t bestA = 0, bestB = 1;
      double best = 1e300;
      for (std::size_t a = 0; a < clusters.size(); ++a)
        for (std::size_t b = a + 1; b < clusters.size(); ++b) {
          double sum = 0;
          for (int x : clusters[a])
            for (int y : clusters[b])
              sum += d[x][y];
          // The plain mean over the taxon pairs of both clusters, taken from the original
          // distances and not from earlier means, so rounding errors cannot build up.
          double mean = sum / (clusters[a].size() * clusters[b].size());
          if (mean < best) {
            best = mean;
            bestA = a;
            bestB = b;
          }
        }
      std::set<int> joined = clusters[bestA];
      joined.insert(clusters[bestB].begin(), clusters[bestB].end());
      members[k] = members[node.Child1];
      members[k].insert(members[node.Child2].begin(), members[node.Child2].end());
      // Asserted, since after one wrong join the two cluster lists would differ and the later
      // comparisons would mean nothing.
      ASSERT_EQ(members[k], joined) << "trial " << trial << ", node " << k;
      EXPECT_NEAR(node.Value, best, 1e-12) << "trial " << trial << ", node " << k;
      // bestB is always greater than bestA, so it is erased first; the other order would shift the
      // index of the second cluster.
      clusters.erase(clusters.begin() + bestB);
      clusters.erase(clusters.begin() + bestA);
      clusters.push_back(joined);
    }
  }
}

// The taxa stand 48 apart in one column at x = 230, and each join lies halfway between its
// children: node 6 at (64 + 112) / 2 = 88, node 7 at (88 + 160) / 2 = 124. The five steps from 230
// down to the root at 20 are 210 / 5 = 42 wide.
TEST(TreeLayout, DemoAt300x300) {
  TPhyloTree tree;
  int col, row;
  tree.BuildTree(demo(), ".", col, row);
  tree.LayoutTree();
  struct {
    int Node, X, Y;
  } expected[] = {{2, 230, 64}, {1, 230, 112}, {3, 230, 160}, {4, 230, 208}, {5, 230, 256},
                  {6, 188, 88}, {7, 146, 124}, {8, 104, 166}, {9, 62, 211},  {0, 20, 211}};
  for (const auto &e : expected) {
    EXPECT_EQ(tree.TreeNodes[e.Node].X, e.X) << tree.TreeNodes[e.Node].Label;
    EXPECT_EQ(tree.TreeNodes[e.Node].Y, e.Y) << tree.TreeNodes[e.Node].Label;
  }
}

TEST(TreeLayout, OneTaxonAndWideLabels) {
  TPhyloTree tree;
  int col, row;
  tree.BuildTree(std::vector<std::string>{"solo"}, {});
  tree.LayoutTree();
  EXPECT_EQ(tree.TreeNodes[1].X, 230);
  EXPECT_EQ(tree.TreeNodes[1].Y, 160);
  EXPECT_EQ(tree.TreeNodes[0].X, 20);
  EXPECT_EQ(tree.TreeNodes[0].Y, 160);

  tree.BuildTree(demo(), ".", col, row);
  // The width has to be set before the layout that uses it. Labels wider than the picture push the
  // taxa to a negative x.
  tree.LabelWidth = 400;
  tree.LayoutTree();
  EXPECT_EQ(tree.TreeNodes[1].X, -120);
  // The step from taxa to root is now negative, (-120 - 20) / 5 = -28, so node 9 lands at -120 +
  // 112 = -8 and the layout still works without clamping.
  EXPECT_EQ(tree.TreeNodes[9].X, -120 - 4 * (-140 / 5));
}

namespace {

// The positions a tree reports while it is built.
class TPositions : public TProgress {
public:
  void Position(std::int64_t done, std::int64_t total) override {
    // One operand is made a double first, or the integer division would give 0 until the last
    // report.
    Done.push_back(static_cast<double>(done) / total);
  }
  std::vector<double> Done;
};

} // namespace

// Every join of every method reports how far the building is, rising to the
// whole; a tree that reports nowhere builds the same.
TEST(PhyloTree, JoinsReportTheirPosition) {
  const int n = 40;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(0.01, 1.0);
  std::vector<std::string> names;
  std::vector<double> lower;
  for (int j = 0; j < n; ++j) {
    names.push_back("t" + std::to_string(j));
    for (int i = 0; i < j; ++i)
      lower.push_back(value(random));
  }
  for (TTreeMethod method : {TTreeMethod::UPGMA, TTreeMethod::WPGMA, TTreeMethod::NeighborJoining}) {
    TPositions positions;
    TPhyloTree reported, plain;
    // Two trees from the same input, one with a progress object and one without, show that
    // reporting does not change the result.
    reported.Method = plain.Method = method;
    reported.Progress = &positions;
    reported.BuildTree(names, lower);
    plain.BuildTree(names, lower);
    EXPECT_EQ(NewickText(reported), NewickText(plain));
    // Exactly one report for each join, 39 for 40 taxa.
    ASSERT_EQ(positions.Done.size(), static_cast<std::size_t>(reported.MergeCount));
    EXPECT_TRUE(std::is_sorted(positions.Done.begin(), positions.Done.end()));
    EXPECT_GT(positions.Done.front(), 0);
    EXPECT_LT(positions.Done.front(), 0.1) << "the first join of many is a small part";
    // The last report has done equal to total, so the quotient is exactly 1 and needs no
    // tolerance.
    EXPECT_EQ(positions.Done.back(), 1);
  }
}

TEST(TreeLayout, ToScalePlacesNodesByTheirDistanceFromTheRoot) {
  TPhyloTree tree;
  std::string error;
  ASSERT_TRUE(ParseNewick("((A:1,B:3):1,C:2);", tree, error));
  // Must be set before LayoutTree, which otherwise spaces the levels evenly whatever the branch
  // lengths are.
  tree.ToScale = true;
  tree.LayoutTree();
  // The farthest taxon, B at 4, stands at the plot's right edge.
  const int left = TPhyloTree::ScaleLeft, right = tree.PlotRight();
  // Turns a distance from the top node into an x position; 4 is the greatest one, 1 + 3 for B. A
  // lies at 1 + 1 = 2, level with C, whose branch alone is 2.
  const auto x = [&](double depth) {
    return left + static_cast<int>(std::lround(depth * (right - left) / 4));
  };
  EXPECT_EQ(tree.TreeNodes[1].X, x(2));
  EXPECT_EQ(tree.TreeNodes[2].X, x(4));
  EXPECT_EQ(tree.TreeNodes[3].X, x(2));
  EXPECT_EQ(tree.TreeNodes[4].X, x(1));
  // Node 5 is the top join at distance 0 and stands where the scale begins. The root, node 0, is
  // placed at the plot's left edge and takes no part in the scale.
  EXPECT_EQ(tree.TreeNodes[5].X, left);
  EXPECT_EQ(tree.TreeNodes[0].X, TPhyloTree::PlotLeft);
  // Rows leave room for the scale bar at the foot.
  EXPECT_LT(tree.TreeNodes[3].Y, tree.PlotBottom() - TPhyloTree::ScaleBarHeight);
}
