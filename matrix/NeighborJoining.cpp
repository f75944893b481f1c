// SPDX-License-Identifier: MIT
#include "matrix/NeighborJoining.h"

#include "core/Globals.h"

// Builds the tree by joining the closest pair of clusters until two are left, then joins these as
// the top. The list order names the live clusters by their slot in dist, and nodeOf maps a slot to
// its tree node. Each round recomputes the row sums, picks a pair, records the branches through
// join, and rewrites one slot with the distances of the new cluster.
void BuildNeighborJoiningReference(TPhyloTree &tree, const std::vector<std::string> &names,
                                   const std::vector<double> &lower) {
  const int n = static_cast<int>(names.size());
  std::vector<TRecPhyloTree> &nodes = tree.TreeNodes;
  tree.StartTree(names);

  // Clusters in working order, each in a storage slot of `dist`; a new
  // cluster reuses the slot of its first part and goes to the end.
  std::vector<int> order(n), nodeOf(n);
  std::vector<std::vector<double>> dist = SquareDistances(lower, n);
  for (int j = 0; j < n; ++j) {
    order[j] = j;
    // Leaves start at node 1, as node 0 only points to the top.
    nodeOf[j] = j + 1;
  }

  auto join = [&](int sp, int sq, double lengthP, double lengthQ) {
    nodes[nodeOf[sp]].Length = lengthP;
    nodes[nodeOf[sq]].Length = lengthQ;
    return tree.AddMerge(nodeOf[sp], nodeOf[sq], dist[sp][sq]);
  };

  // With two clusters left, m - 2 would be 0 and the length formula would divide by it.
  while (order.size() > 2) {
    const int m = static_cast<int>(order.size());
    std::vector<double> r(m, 0.0);
    for (int a = 0; a < m; ++a)
      for (int b = 0; b < m; ++b)
        if (a != b)
          r[a] += dist[order[a]][order[b]];
    auto q = [&](int a, int b) { return (m - 2) * dist[order[a]][order[b]] - r[a] - r[b]; };
    int p = 0, s = 1;
    // b stays below a, so p < s holds; the strict comparison keeps the first pair on ties.
    for (int a = 1; a < m; ++a)
      for (int b = 0; b < a; ++b)
        if (q(p, s) > q(b, a)) {
          p = b;
          s = a;
        }
    const int sp = order[p], sq = order[s];
    const double dpq = dist[sp][sq];
    // With m = 5, distance 5 and sums 31 and 34 this is 2.5 - 3 / 6 = 2, leaving 3 for the other
    // branch.
    const double lengthP = dpq / 2 + (r[p] - r[s]) / (2.0 * (m - 2));
    const int merged = join(sp, sq, lengthP, dpq - lengthP);
    for (int c = 0; c < m; ++c) {
      if (c == p || c == s)
        continue;
      const int sc = order[c];
      // Both halves are written, as later rounds read dist in either order.
      dist[sc][sp] = dist[sp][sc] = RoundTo15Digits((dist[sc][sp] + dist[sc][sq] - dpq) / 2);
    }
    nodeOf[sp] = merged;
    // s goes first because it is the larger position; erasing p first would shift it.
    order.erase(order.begin() + s);
    order.erase(order.begin() + p);
    order.push_back(sp);
  }
  // The cluster made last stands at the end of order, so it gets branch 0 and the other the whole
  // distance.
  if (order.size() == 2)
    join(order[0], order[1], dist[order[0]][order[1]], 0.0);
  nodes[0].Child1 = static_cast<std::int32_t>(nodes.size()) - 1;
}
