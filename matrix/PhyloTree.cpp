// SPDX-License-Identifier: MIT
#include "matrix/PhyloTree.h"

#include "core/Globals.h"
#include "core/Progress.h"
#include "matrix/FastNeighborJoining.h"
#include "matrix/FastPairGroup.h"
#include "matrix/NeighborJoining.h"
#include "matrix/PhylipText.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Builds trees by joining clusters of a distance matrix and works out where their nodes are drawn.
// A build starts with StartTree, which lays down the root and the taxa, then calls AddMerge once
// per join, and at the end points the root at the last node made. Inner nodes are appended after
// their children, and the layout relies on this: it walks the indices upward to place parents from
// children and downward to sum branch lengths from the top. LayoutTree needs a finished tree and
// the image settings, and hands over to placeToScale for the horizontal positions when ToScale is
// set.
std::vector<std::vector<double>> SquareDistances(const std::vector<double> &lower, int n) {
  std::vector<std::vector<double>> dist(n, std::vector<double>(n, 0.0));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < j; ++i)
      dist[i][j] = dist[j][i] = lower[static_cast<std::size_t>(j) * (j - 1) / 2 + i];
  return dist;
}

// Discards the former tree. Support goes too, because its entries are matched to nodes by index.
// Taxon i of `names`, counted from 0, becomes node i + 1.
void TPhyloTree::StartTree(const std::vector<std::string> &names) {
  const int n = static_cast<int>(names.size());
  LeafCount = n;
  MergeCount = 0;
  Support.clear();
  TreeNodes.assign(n + 1, TRecPhyloTree());
  TreeNodes[0].Label = "Root";
  for (int i = 1; i <= n; ++i) {
    TreeNodes[i].Kind = 1;
    TreeNodes[i].Label = names[i - 1];
  }
}

// Both children must exist already. With 3 taxa the nodes 0 to 3 are taken, so the first join
// becomes node 4 and is labelled "4". The root's Child1 is not set here; the builder does that
// after its last join.
int TPhyloTree::AddMerge(std::int32_t child1, std::int32_t child2, double value) {
  TRecPhyloTree node;
  node.Kind = 2;
  node.Label = std::to_string(TreeNodes.size());
  node.Value = value;
  node.Child1 = child1;
  node.Child2 = child2;
  TreeNodes.push_back(node);
  ++MergeCount;
  if (Progress && LeafCount > 1) {
    // With 5 taxa and 2 joins made, left = 2 / 4 = 0.5, which reports 75% done for the pair-group
    // methods and 87.5% for neighbor joining. A lone taxon is kept out above, as it would divide
    // by zero.
    const double left = static_cast<double>(LeafCount - 1 - MergeCount) / (LeafCount - 1);
    const double work = Method == TTreeMethod::NeighborJoining ? left * left * left : left * left;
    constexpr std::int64_t scale = 1000000;
    Progress->Position(static_cast<std::int64_t>((1 - work) * scale), scale);
  }
  return static_cast<int>(TreeNodes.size()) - 1;
}

// Works on a copy, so the caller's distances survive.
void TPhyloTree::BuildTree(const std::vector<std::string> &names, const std::vector<double> &lower) {
  BuildTree(names, std::vector<double>(lower));
}

void TPhyloTree::BuildTree(const std::vector<std::string> &names, std::vector<double> &&lower) {
  if (Method == TTreeMethod::NeighborJoining)
    BuildNeighborJoiningFast(*this, names, lower);
  else
    BuildPairGroupFast(*this, names, lower);
}

void TPhyloTree::BuildReferenceTree(const std::vector<std::string> &names, const std::vector<double> &lower) {
  if (Method == TTreeMethod::NeighborJoining) {
    BuildNeighborJoiningReference(*this, names, lower);
    return;
  }
  const int n = static_cast<int>(names.size());
  StartTree(names);

  // The clusters in working order; each lives in a storage slot whose row of
  // `dist` holds its distances. A new cluster reuses the slot of its first part.
  std::vector<int> order(n), nodeOf(n), sizeOf(n, 1);
  std::vector<std::vector<double>> dist = SquareDistances(lower, n);
  for (int j = 0; j < n; ++j) {
    order[j] = j;
    nodeOf[j] = j + 1;
  }

  while (order.size() > 1) {
    const int m = static_cast<int>(order.size());
    int p = 0, q = 1;
    // The strict comparison keeps the first of equal pairs, and b < a keeps p < q, on which the
    // erasing below depends.
    for (int a = 1; a < m; ++a)
      for (int b = 0; b < a; ++b)
        if (dist[order[p]][order[q]] > dist[order[b]][order[a]]) {
          p = b;
          q = a;
        }
    const int sp = order[p], sq = order[q];

    const int merged = AddMerge(nodeOf[sp], nodeOf[sq], dist[sp][sq]);
    const double np = sizeOf[sp], nq = sizeOf[sq];
    for (int c = 0; c < m; ++c) {
      if (c == p || c == q)
        continue;
      const int sc = order[c];
      // For parts of 2 and 1 taxa at distances 6 and 9 from cluster c, UPGMA gives (2 * 6 + 1 * 9)
      // / 3 = 7 and WPGMA 7.5.
      double d = Method == TTreeMethod::UPGMA ? (np * dist[sc][sp] + nq * dist[sc][sq]) / (np + nq)
                                              : (dist[sc][sp] + dist[sc][sq]) / 2;
      // Kept to 15 significant digits, so later comparisons see the value a text holds.
      dist[sc][sp] = dist[sp][sc] = RoundTo15Digits(d);
    }
    nodeOf[sp] = merged;
    sizeOf[sp] += sizeOf[sq];
    // q goes first: it is the larger position, so erasing it does not shift p. The new cluster
    // moves to the end of the order, which decides how later ties fall.
    order.erase(order.begin() + q);
    order.erase(order.begin() + p);
    order.push_back(sp);
  }
  // The last node is the top of the tree; for a single taxon that is node 1, the taxon itself.
  TreeNodes[0].Child1 = static_cast<std::int32_t>(TreeNodes.size()) - 1;
}

bool TPhyloTree::BuildTree(const TCellGrid &grid, const std::string &decimalSeparator, int &failCol,
                           int &failRow) {
  std::vector<std::string> names;
  std::vector<double> lower;
  if (!GridToPhylip(grid, decimalSeparator, names, lower, failCol, failRow))
    return false;
  // Reached only when every cell was read, so a bad cell leaves the existing tree as it was.
  BuildTree(names, std::move(lower));
  return true;
}

void TPhyloTree::LayoutTree() {
  const int n = LeafCount;
  if (n <= 0 || TreeNodes.size() < 2)
    return;
  const int right = PlotRight();
  // To scale, the scale bar takes the foot of the plot area.
  const int rowHeight = (PlotBottom() - (ToScale ? ScaleBarHeight : 0) - PlotTop) / n;
  TreeNodes[0].X = PlotLeft;

  // Depth first from the top node, the second child before the first.
  int placed = 0;
  std::vector<int> stack{TreeNodes[0].Child1};
  while (!stack.empty()) {
    TRecPhyloTree &node = TreeNodes[stack.back()];
    stack.pop_back();
    if (node.Kind == 1) {
      node.X = right;
      node.Y = PlotTop + rowHeight / 2 + placed++ * rowHeight;
    } else if (node.Kind == 2) {
      // The child pushed last is popped first, so the second child's taxa stand above the first's.
      stack.push_back(node.Child1);
      stack.push_back(node.Child2);
    }
  }

  // The extra 1 leaves a step between the root and the last join, and avoids a division by zero
  // without joins. For 5 taxa and right = 230, the step is 210 / 5 = 42 and the last join stands
  // at 62.
  const int step = (TreeNodes[1].X - PlotLeft) / (MergeCount + 1);
  for (int j = 1; j <= MergeCount; ++j) {
    TRecPhyloTree &node = TreeNodes[n + j];
    node.X = right - j * step;
    node.Y = (TreeNodes[node.Child1].Y + TreeNodes[node.Child2].Y) / 2;
  }
  TreeNodes[0].Y = TreeNodes[TreeNodes[0].Child1].Y;
  if (ToScale)
    placeToScale();
}

// Under a join at 6, a node joined at 2 has the branch 3 - 1 = 2 and a taxon has 3. `parent`
// matters only for these height-based lengths.
double TPhyloTree::BranchLength(int node, int parent) const {
  if (Method == TTreeMethod::NeighborJoining || OwnLengths)
    return TreeNodes[node].Length;
  auto height = [&](int i) { return TreeNodes[i].Kind == 2 ? TreeNodes[i].Value / 2 : 0.0; };
  return height(parent) - height(node);
}

void TPhyloTree::placeToScale() {
  // Distances from the top node; parents come after their children.
  const int top = TreeNodes[0].Child1;
  std::vector<double> depth(TreeNodes.size(), 0.0);
  double deepest = 0;
  // Going down from the top, a node's own depth is final before its children's are made from it.
  for (int i = top; i > LeafCount; --i) {
    const TRecPhyloTree &node = TreeNodes[i];
    if (node.Kind != 2)
      continue;
    for (int child : {node.Child1, node.Child2}) {
      // A negative branch counts as 0, so no child is drawn left of its parent.
      depth[child] = depth[i] + std::max(0.0, BranchLength(child, i));
      deepest = std::max(deepest, depth[child]);
    }
  }
  const int width = PlotRight() - ScaleLeft;
  // Without a positive, finite depth the scale is 0 and all nodes stand at ScaleLeft. Otherwise
  // the deepest node reaches the right edge: 200 pixels for a depth of 4 give 50 per unit, so
  // depth 1 lies 50 pixels in.
  Scale = deepest > 0 && std::isfinite(deepest) ? width / deepest : 0;
  for (int i = 1; i <= top; ++i)
    TreeNodes[i].X = ScaleLeft + static_cast<int>(std::lround(depth[i] * Scale));
  TreeNodes[top].X = ScaleLeft;
}
