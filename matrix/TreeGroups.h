// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/PhyloTree.h"

#include <map>
#include <string>
#include <vector>

// The groups of taxa a tree holds, for support values and consensus trees.
// A group is written as a string of n characters '0' and '1', one per taxon
// in matrix order. Rooted trees (UPGMA, WPGMA) hold clades: the taxa below an
// inner node. Unrooted trees (neighbor joining) hold splits: each written as
// the side without taxon 0. Groups of fewer than 2 taxa, and of all taxa (or
// of all but one, for splits), hold in every tree and are left out.
class TTreeGroups {
public:
  static bool Rooted(TTreeMethod method) { return method != TTreeMethod::NeighborJoining; }

  // The group of each node of `tree` (empty for taxa, the root and the
  // trivial groups), indexed like TreeNodes.
  static std::vector<std::string> NodeGroups(const TPhyloTree &tree);
  // The groups of a Newick tree over `names` (each taxon once); false, with
  // the reason, when it cannot be read or names other taxa.
  static bool NewickGroups(const std::string &newick, const std::vector<std::string> &names, bool rooted,
                           std::vector<std::string> &groups, std::string &error);
  // Adds each group of `groups` to `counts` once.
  static void Count(const std::vector<std::string> &groups, std::map<std::string, int> &counts);

  // The percent of `total` trees that hold each node's group: Support of the
  // tree, NaN where a node has no group.
  static void SetSupport(TPhyloTree &tree, const std::map<std::string, int> &counts, int total);
  // The majority-rule consensus: every group held by more than half of the
  // `total` trees, as Newick with each group's percent as its label.
  static std::string ConsensusNewick(const std::map<std::string, int> &counts, int total,
                                     const std::vector<std::string> &names, bool rooted);

private:
  static std::string normalised(std::string group, bool rooted);
};
