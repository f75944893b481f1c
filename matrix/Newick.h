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
