// SPDX-License-Identifier: MIT
#pragma once

#include "core/Failure.h"
#include "matrix/PhyloTree.h"

// Checks of a finished tree, the same for every way of building it: a value
// that is not finite (distances of 1E308 overflow when averaged, neighbor
// joining then subtracts infinities) must not reach a picture or a text.

// The first join (in the order the joins were made) whose distance, or the
// branch length of one of its two parts, is not finite, as a failure whose
// message names the matrix cells the join was made from; nothing when every
// value is finite.
TOutcome NonFiniteTreeFailure(const TPhyloTree &tree);

// Whether a join distance or a branch length is below zero: accepted, since
// neighbor joining gives negative branch lengths legitimately.
bool HasNegativeTreeValue(const TPhyloTree &tree);

// "Not enough memory to build the tree of N taxa".
std::string TreeMemoryMessage(int taxa);
