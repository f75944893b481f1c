// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/PhyloTree.h"

#include <string>

// Roots a tree anew on one of its branches, as an unrooted tree: the node
// table is built again (taxa keep their numbers, inner nodes are numbered
// children first, the old top node where it joined only two branches is
// left out), every branch length goes to Length and OwnLengths is set.
// Inner nodes rooted anew have Value 0, and support values are dropped.

// The root in the middle of the longest path between two taxa. False when
// the tree has fewer than two taxa.
bool RootAtMidpoint(TPhyloTree &tree);

// The root in the middle of the branch above the first taxon called `name`;
// false, with the reason, when there is none or it is the only taxon.
bool RootAtOutgroup(TPhyloTree &tree, const std::string &name, std::string &error);
