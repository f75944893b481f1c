// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/PhyloTree.h"

#include <string>

// A tree as one JSON document: method, taxa, newick and the nodes (index,
// kind, label, children, join value, neighbor-joining branch length and,
// where the tree has support values, each inner node's support).
std::string TreeJson(const TPhyloTree &tree, const std::string &method);
