// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/PhyloTree.h"

#include <string>

// The tree in Newick notation, ending with ";" and no line end. A node's
// height is half its join value, a taxon's is 0, and every branch is the
// parent's height less the child's; a neighbor-joining tree has its own
// branch lengths and is written unrooted, three branches at the top. Names with blanks or any of ()[]':;,_
// are quoted. An empty tree gives ";". Support values, where the tree has
// them, are the labels of the inner nodes.
std::string NewickText(const TPhyloTree &tree);

// A taxon name as Newick writes it.
std::string NewickName(const std::string &name);

// Reads a tree in Newick notation ("(a:1,(b:2,c:3):4);", names quoted or
// with "_" for a blank, comments in [], lengths optional and 0 when left
// out) into `tree`: the taxa numbered in the order they appear, every
// branch in Length (OwnLengths), a node of k > 2 children as k - 1 joins
// from the right with zero branches between them, inner names as labels;
// ";" alone gives the empty tree.
// False, with the reason and where, for text that is no single tree.
bool ParseNewick(const std::string &text, TPhyloTree &tree, std::string &error);
