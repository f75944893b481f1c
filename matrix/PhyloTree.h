// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/CellGrid.h"

#include <cstdint>
#include <string>
#include <vector>

// How the distance of a new cluster to the others is made from the distances
// of its two parts: UPGMA weights them by the number of taxa in each part,
// WPGMA gives both the same weight. Neighbor joining builds an unrooted tree
// with branch lengths of their own (see NeighborJoining.h).
enum class TTreeMethod { UPGMA, WPGMA, NeighborJoining };

class TProgress;

// One node of a tree.
struct TRecPhyloTree {
  std::uint8_t Kind = 0;   // 0 root, 1 taxon, 2 inner node
  std::string Label;       // "Root", the taxon's name, or the node's index
  double Value = 0;        // inner node: the distance at which its children were joined
  double Length = 0;       // neighbor joining: the branch to the parent
  std::int32_t Child1 = 0; // root: the top inner node (or the only taxon)
  std::int32_t Child2 = 0;
  std::int32_t X = 0; // pixel position, filled by LayoutTree
  std::int32_t Y = 0;
};

// A pair-group tree of the taxa of a distance matrix, and the settings of
// its picture. Node 0 is the root, 1 ... n the taxa in matrix order, then
// the inner nodes in the order they were made.
class TPhyloTree {
public:
  std::string Title = "Phylogenetic Tree";
  std::string SubTitle;
  std::string Footer;
  std::int32_t ImageWidth = 300;
  std::int32_t ImageHeight = 300;
  std::int32_t LabelWidth = 50;
  bool ShowNodeLabel = false;
  // Inner nodes placed by their distance from the root rather than evenly in
  // the order they were made, with a scale bar.
  bool ToScale = false;
  // The picture grows to the tree: a row for every taxon and room for the
  // longest name (see FitTree in TreeDrawing.h).
  bool FitToTree = false;
  TTreeMethod Method = TTreeMethod::UPGMA;
  // Length holds every node's branch, for any method: a tree read from
  // Newick text or rooted anew.
  bool OwnLengths = false;

  std::vector<TRecPhyloTree> TreeNodes;
  // When not empty: per node, the percent of resampled trees that hold the
  // node's group (NaN for taxa, the root and groups every tree holds).
  std::vector<double> Support;
  int LeafCount = 0;
  int MergeCount = 0;
  // When set, each join reports the share of the building done: the work
  // left shrinks with the cube of the clusters left for neighbor joining
  // (a step scans their triangle), with the square for the pair-group
  // methods (a step looks at their rows).
  TProgress *Progress = nullptr;

  // Joins the two closest clusters until one is left. `lower` holds the
  // distances of taxa i < j at j * (j - 1) / 2 + i (taxa counted from 0);
  // the smallest distance met first row by row, left to right, is joined
  // first, and new distances are kept to 15 significant digits.
  void BuildTree(const std::vector<std::string> &names, const std::vector<double> &lower);
  // The same, working in `lower` itself, which it consumes.
  void BuildTree(const std::vector<std::string> &names, std::vector<double> &&lower);
  // The same tree by the straightforward methods (a full scan of the
  // distances for every join), against which the fast ones are checked.
  void BuildReferenceTree(const std::vector<std::string> &names, const std::vector<double> &lower);

  // Reads the taxa (column 0) and the strict lower triangle of a matrix grid
  // (an empty cell is 0) with `decimalSeparator` or ".", then builds. False, with the
  // cell that is not a number, when a distance cannot be read.
  bool BuildTree(const TCellGrid &grid, const std::string &decimalSeparator, int &failCol, int &failRow);

  // The steps both methods build with: the root and the taxa, nothing
  // joined yet; then an inner node over the nodes `child1` and `child2`,
  // joined at distance `value`, whose index it returns.
  void StartTree(const std::vector<std::string> &names);
  int AddMerge(std::int32_t child1, std::int32_t child2, double value);

  // Fills X and Y of every node for an image of ImageWidth x ImageHeight:
  // taxa stacked on the right, the root on the left, inner nodes evenly
  // spaced in the order they were made (ToScale: at their distance from the
  // root, the farthest taxon at the right edge).
  void LayoutTree();

  // The branch from a node up to its parent: Length for neighbor joining
  // and own lengths, else the difference of the heights (half the join
  // values; a taxon's is 0).
  double BranchLength(int node, int parent) const;
  // With ToScale, the pixels per unit of branch length, after LayoutTree.
  double Scale = 0;

  // The edges of the plot area; the taxa stand at PlotRight().
  static constexpr int PlotLeft = 20;
  static constexpr int PlotTop = 40;
  // With ToScale, where the top node stands.
  static constexpr int ScaleLeft = PlotLeft + 10;
  static constexpr int ScaleBarHeight = 16;
  int PlotRight() const { return ImageWidth - 20 - LabelWidth; }
  int PlotBottom() const { return ImageHeight - 20; }

private:
  void placeToScale();
};

// The n x n table of distances given by their lower triangle, row by row
// (row j holds the distances to taxa 0..j-1); the diagonal is 0.
std::vector<std::vector<double>> SquareDistances(const std::vector<double> &lower, int n);
