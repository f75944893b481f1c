// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/PhyloTree.h"

#include <string>
#include <vector>

// UPGMA or WPGMA (tree.Method) of the taxa, the same joins in the same order
// as the full scan of TPhyloTree::BuildReferenceTree: the smallest distance,
// the first met row by row and leftmost within a row, new distances kept to
// 15 significant digits. Each cluster keeps the smallest distance of its row
// (the distances to the clusters made before it), which changes only when
// that partner is joined, so a step looks at rows, not at cells.
// `lower` (laid out as for TPhyloTree::BuildTree) is the working storage.
void BuildPairGroupFast(TPhyloTree &tree, const std::vector<std::string> &names, std::vector<double> &lower);
