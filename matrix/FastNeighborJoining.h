// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/PhyloTree.h"

#include <string>
#include <vector>

// Neighbor joining with the same joins, branch lengths and order as
// BuildNeighborJoiningReference (NeighborJoining.h), the net divergences
// summed in the same order. The distances stay in one triangle in working
// order, closed up after every join; a row whose smallest distance gives a
// bound above the best pair found so far is skipped, so the minimum found is
// still the scan's own. `lower` (laid out as for TPhyloTree::BuildTree) is
// the working storage.
void BuildNeighborJoiningFast(TPhyloTree &tree, const std::vector<std::string> &names,
                              std::vector<double> &lower);
