// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/PhyloTree.h"

#include <string>
#include <vector>

// Builds the neighbor-joining tree of the taxa into `tree` (nodes, LeafCount,
// MergeCount), with every node's branch length in Length. `lower` is laid
// out as for TPhyloTree::BuildTree. Each step joins the pair of clusters with
// the smallest (m - 2) d(i, j) - r(i) - r(j), the first met row by row on
// ties. The unrooted tree is rooted at the last join: the two clusters left
// at the end hang from the top node, the one made last with branch 0.
// This is the straightforward way, every step rescanning all pairs; it is
// kept as the reference of BuildNeighborJoiningFast (FastNeighborJoining.h).
void BuildNeighborJoiningReference(TPhyloTree &tree, const std::vector<std::string> &names,
                                   const std::vector<double> &lower);
