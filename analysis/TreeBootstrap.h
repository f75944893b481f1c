// SPDX-License-Identifier: MIT
#pragma once

#include "core/Progress.h"
#include "matrix/PhyloTree.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

// Support values of the groups of a distance tree by a block bootstrap: each
// replicate rebuilds every sequence to its own length from blocks drawn with
// replacement, measures the relative distances d anew and builds a tree with
// the same method. Every replicate draws from a generator of its own, seeded
// from the run's seed and its number, so any range of replicates can be
// computed apart (by shards on other machines) and gives the same trees.
class TTreeBootstrap {
public:
  std::vector<std::string> Names; // the taxa
  std::vector<std::string> Texts; // the symbols of each sequence, as bytes
  TTreeMethod Method = TTreeMethod::UPGMA;
  std::uint32_t Block = 0; // 0: DefaultBlock of each sequence
  std::uint64_t Seed = 0;
  int Threads = 0; // engines at once for the runs of one matrix (0: one per core)

  // max(50, ceil(sqrt(n))).
  static std::uint32_t DefaultBlock(std::size_t n);
  // `text` rebuilt to its length from blocks of `block` symbols (the whole
  // text when it is not longer) at uniform random starts, the last one cut.
  static std::string Resample(const std::string &text, std::uint32_t block, std::mt19937_64 &random);

  // The lower triangle of d (as TPhyloTree::BuildTree takes it) of `texts`.
  // False after a cancel.
  bool Distances(const std::vector<std::string> &texts, std::vector<double> &lower,
                 TProgress &progress) const;
  // The tree of the sequences themselves.
  bool Tree(TPhyloTree &tree, std::vector<double> &lower, TProgress &progress) const;
  // The texts of replicate `number` (from 1).
  std::vector<std::string> ReplicateTexts(std::int64_t number) const;
  // The trees of replicates first to last (from 1, inclusive), appended to
  // `trees`; the position counts replicates. False after a cancel.
  bool Replicates(std::int64_t first, std::int64_t last, std::vector<TPhyloTree> &trees,
                  TProgress &progress) const;
  // The tree of the sequences with the support of its groups from
  // `replicates` replicates, and how many replicate trees hold each group.
  bool SupportedTree(std::int64_t replicates, TPhyloTree &tree, std::map<std::string, int> &counts,
                     TProgress &progress) const;
};
