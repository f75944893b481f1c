// SPDX-License-Identifier: MIT
#include "matrix/TreeValues.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Cells named in the message before the rest is only counted.
constexpr std::size_t ShownCells = 8;

// Appends the taxa below `node` from left to right. Its own stack replaces recursion, so a very
// deep tree cannot exhaust the call stack; Child2 is pushed first so that Child1 is taken first.
void collectTaxa(const TPhyloTree &tree, std::int32_t node, std::vector<std::int32_t> &taxa) {
  std::vector<std::int32_t> pending{node};
  while (!pending.empty()) {
    const std::int32_t n = pending.back();
    pending.pop_back();
    const TRecPhyloTree &rec = tree.TreeNodes[static_cast<std::size_t>(n)];
    if (rec.Kind == 1) {
      taxa.push_back(n);
    } else if (rec.Kind == 2) {
      pending.push_back(rec.Child2);
      pending.push_back(rec.Child1);
    }
  }
}

bool finite(const TRecPhyloTree &node) { return std::isfinite(node.Value) && std::isfinite(node.Length); }

} // namespace

// Stops at the first join with a value that is not finite and names the distances between the taxa
// of its two sides. A tree without such a join gives an empty outcome.
TOutcome NonFiniteTreeFailure(const TPhyloTree &tree) {
  for (std::size_t n = static_cast<std::size_t>(tree.LeafCount) + 1; n < tree.TreeNodes.size(); ++n) {
    const TRecPhyloTree &join = tree.TreeNodes[n];
    // The length of the join itself is not tested here; it is tested when the join above looks at
    // its children.
    if (std::isfinite(join.Value) && finite(tree.TreeNodes[static_cast<std::size_t>(join.Child1)]) &&
        finite(tree.TreeNodes[static_cast<std::size_t>(join.Child2)]))
      continue;
    // Taxon t is node t + 1 and stands in matrix row t + 1; the distance of
    // two taxa is in the cell (smaller node, larger node).
    std::vector<std::int32_t> first, second;
    collectTaxa(tree, join.Child1, first);
    collectTaxa(tree, join.Child2, second);
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    // Pairs every taxon of one side with every taxon of the other: 1 and 4 against 3 give (1,3)
    // and (3,4).
    for (std::int32_t a : first)
      for (std::int32_t b : second)
        cells.emplace_back(std::min(a, b), std::max(a, b));
    // Orders by the larger number first, so (2,3) comes before (1,4).
    std::sort(cells.begin(), cells.end(), [](const auto &x, const auto &y) {
      return x.second != y.second ? x.second < y.second : x.first < y.first;
    });
    std::string message = "ERROR: the distances in ";
    message += cells.size() == 1 ? "cell " : "cells ";
    for (std::size_t i = 0; i < cells.size() && i < ShownCells; ++i) {
      if (i > 0)
        message += ", ";
      message += "(" + std::to_string(cells[i].first) + "," + std::to_string(cells[i].second) + ")";
    }
    // With 11 cells, 8 are listed and the message goes on with "and 3 more".
    if (cells.size() > ShownCells)
      message += " and " + std::to_string(cells.size() - ShownCells) + " more";
    message += " give a tree value that is not a finite number.";
    return FailureOf(0, message);
  }
  return std::nullopt;
}

// Comparisons with NaN are false, so a NaN does not count as negative here; NonFiniteTreeFailure
// is the test for those.
bool HasNegativeTreeValue(const TPhyloTree &tree) {
  return std::any_of(tree.TreeNodes.begin(), tree.TreeNodes.end(),
                     [](const TRecPhyloTree &node) { return node.Value < 0 || node.Length < 0; });
}

std::string TreeMemoryMessage(int taxa) {
  return "Not enough memory to build the tree of " + std::to_string(taxa) + " taxa";
}
