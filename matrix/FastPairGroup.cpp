// SPDX-License-Identifier: MIT
#include "matrix/FastPairGroup.h"

#include "core/Globals.h"

#include <cstddef>

void BuildPairGroupFast(TPhyloTree &tree, const std::vector<std::string> &names, std::vector<double> &lower) {
  const int n = static_cast<int>(names.size());
  tree.StartTree(names);
  if (n == 0) {
    tree.TreeNodes[0].Child1 = 0;
    return;
  }
  const bool bySize = tree.Method == TTreeMethod::UPGMA;

  // Clusters are numbered in the order they are made (taxa first), which is
  // their working order. Each lives in a storage slot of the triangle; a new
  // cluster takes the slot of its first part.
  const int clusters = 2 * n - 1;
  std::vector<int> slotOf(clusters), nodeOf(clusters), sizeOf(clusters, 1);
  std::vector<int> partner(clusters, -1); // the leftmost smallest of the row
  std::vector<double> smallest(clusters, 0.0);
  std::vector<int> active(n);
  for (int j = 0; j < n; ++j) {
    active[j] = slotOf[j] = j;
    nodeOf[j] = j + 1;
  }
  auto cell = [&](int a, int b) -> double & {
    const std::size_t hi = static_cast<std::size_t>(a > b ? a : b),
                      lo = static_cast<std::size_t>(a > b ? b : a);
    return lower[hi * (hi - 1) / 2 + lo];
  };
  // The row of cluster j: its distances to the active clusters made before it.
  auto scanRow = [&](int j) {
    partner[j] = -1;
    for (int i : active) {
      if (i >= j)
        break;
      const double d = cell(slotOf[i], slotOf[j]);
      if (partner[j] < 0 || d < smallest[j]) {
        smallest[j] = d;
        partner[j] = i;
      }
    }
  };
  for (int j = 1; j < n; ++j)
    scanRow(j);

  for (int k = n; k < clusters; ++k) {
    // The first row whose smallest distance is the least of all.
    int q = -1;
    for (std::size_t a = 1; a < active.size(); ++a)
      if (q < 0 || smallest[active[a]] < smallest[q])
        q = active[a];
    const int p = partner[q];
    const int sp = slotOf[p], sq = slotOf[q];
    nodeOf[k] = tree.AddMerge(nodeOf[p], nodeOf[q], cell(sp, sq));

    const double np = sizeOf[p], nq = sizeOf[q];
    partner[k] = -1;
    std::size_t kept = 0;
    for (std::size_t a = 0; a < active.size(); ++a) {
      const int c = active[a];
      if (c == p || c == q)
        continue;
      active[kept++] = c;
      const int sc = slotOf[c];
      double &toP = cell(sc, sp);
      const double d = bySize ? (np * toP + nq * cell(sc, sq)) / (np + nq) : (toP + cell(sc, sq)) / 2;
      // Kept to 15 significant digits, so later comparisons see the value a text holds.
      toP = RoundTo15Digits(d);
      if (partner[k] < 0 || toP < smallest[k]) {
        smallest[k] = toP;
        partner[k] = c;
      }
    }
    active.resize(kept);
    active.push_back(k);
    slotOf[k] = sp;
    sizeOf[k] = sizeOf[p] + sizeOf[q];
    // Rows only lose cells, so only rows whose smallest was p or q change.
    for (std::size_t a = 1; a + 1 < active.size(); ++a) {
      const int j = active[a];
      if (partner[j] == p || partner[j] == q)
        scanRow(j);
    }
  }
  tree.TreeNodes[0].Child1 = static_cast<std::int32_t>(tree.TreeNodes.size()) - 1;
}
