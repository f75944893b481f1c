// SPDX-License-Identifier: MIT
// Any text read as a matrix file, written back and read again, run through
// the statistics and the calculator, then turned into a UPGMA, a WPGMA and a
// neighbor-joining tree, laid out and written in Newick notation. The same
// text is also read as a PHYLIP matrix.
#include "FuzzSupport.h"

#include "core/Globals.h"
#include "core/UserInterface.h"
#include "matrix/MatrixCalc.h"
#include "matrix/MatrixStatistics.h"
#include "matrix/MatrixText.h"
#include "matrix/Newick.h"
#include "matrix/PhylipText.h"
#include "matrix/PhyloTree.h"
#include "matrix/TextGrid.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Tree building is cubic in the number of taxa; larger matrices only take
// longer on the same code.
constexpr int MaxTaxa = 64;

// Parentheses balance outside quoted names and the text ends with ";".
bool wellFormedNewick(const std::string &text) {
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '\'') {
        if (text[i + 1] == '\'')
          ++i;
        else
          quoted = false;
      }
    } else if (c == '\'')
      quoted = true;
    else if (c == '(')
      ++depth;
    else if (c == ')' && --depth < 0)
      return false;
    else if (c == ';')
      return false;
  }
  return !quoted && depth == 0 && !text.empty() && text.back() == ';';
}

void checkTree(const TPhyloTree &tree, int n) {
  FUZZ_CHECK(tree.LeafCount == n);
  FUZZ_CHECK(tree.MergeCount == (n > 0 ? n - 1 : 0));
  FUZZ_CHECK(tree.TreeNodes.size() == static_cast<std::size_t>(1 + n + tree.MergeCount));
  if (n == 0)
    return;
  // Every node below the top is the child of exactly one later inner node.
  const int top = tree.TreeNodes[0].Child1;
  FUZZ_CHECK(top == static_cast<int>(tree.TreeNodes.size()) - 1);
  std::vector<int> parents(tree.TreeNodes.size(), 0);
  for (std::size_t i = n + 1; i < tree.TreeNodes.size(); ++i) {
    const TRecPhyloTree &node = tree.TreeNodes[i];
    FUZZ_CHECK(node.Kind == 2);
    for (int child : {node.Child1, node.Child2}) {
      FUZZ_CHECK(child >= 1 && child < static_cast<int>(i));
      ++parents[child];
    }
  }
  for (int i = 1; i < static_cast<int>(parents.size()); ++i)
    FUZZ_CHECK(parents[i] == (i == top ? 0 : 1));
  for (int i = 1; i <= n; ++i)
    FUZZ_CHECK(tree.TreeNodes[i].Kind == 1);
}

// Multiplying by 1 rewrites every cell as the calculator writes numbers: a
// number keeps its value to 15 significant digits, an empty cell becomes 0,
// anything else is emptied.
void checkCalculator(const TTextGrid &grid) {
  TTextGrid calculated = grid;
  CalcRange(calculated, TCalcRange::All, {}, '*', 1.0, ".");
  const int n = grid.ColCount() - 1;
  for (int row = 1; row <= n; ++row)
    for (int col = 1; col <= n; ++col) {
      const std::string before = grid.Cell(col, row);
      const std::string after = calculated.Cell(col, row);
      double v = 0, back = 0;
      if (before.empty()) {
        FUZZ_CHECK(after == "0");
      } else if (TryParseFloat(before, ".", v) && std::isfinite(v)) {
        FUZZ_CHECK(TryParseFloat(after, ".", back));
        FUZZ_CHECK(std::fabs(back - v) <= 1e-14 * std::fabs(v) + 1e-300);
      } else {
        FUZZ_CHECK(after.empty());
      }
    }
}

// A PHYLIP text that reads writes back, in either shape, to the same names
// (blanks made "_", an empty name "-") and the same distances to 15 digits.
void checkPhylip(const std::string &text) {
  TRecPhylipMatrix matrix;
  std::string error;
  if (!ParsePhylip(text, matrix, error)) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  FUZZ_CHECK(matrix.Names.size() == matrix.Rows.size());
  const std::vector<double> lower = PhylipLower(matrix);
  std::vector<std::string> names = matrix.Names;
  for (std::string &name : names) {
    if (name.empty())
      name = "-";
    for (char &c : name)
      if (c == ' ' || c == '\t')
        c = '_';
  }
  for (bool lowerTriangular : {false, true}) {
    TRecPhylipMatrix again;
    FUZZ_CHECK(ParsePhylip(PhylipText(matrix.Names, lower, lowerTriangular), again, error));
    FUZZ_CHECK(again.Names == names);
    const std::vector<double> back = PhylipLower(again);
    FUZZ_CHECK(back.size() == lower.size());
    for (std::size_t k = 0; k < lower.size(); ++k)
      FUZZ_CHECK(std::fabs(back[k] - lower[k]) <= 1e-14 * std::fabs(lower[k]) + 1e-300);
  }
}

// The calculator reports every cell it cannot compute; here nobody reads it.
class TSilentUserInterface : public TConsoleUserInterface {
public:
  void ShowMessage(const std::string &) override {}
  void ShowError(const std::string &) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  TTextGrid grid;
  const int lines = ReadMatrixText(grid, text);
  FUZZ_CHECK(lines >= 0);
  FUZZ_CHECK(grid.RowCount() == lines && grid.ColCount() == lines);

  // A saved matrix reads back at its size with its cells. A single cell is
  // written without a TAB, so blanks in it split it: only wider grids.
  if (lines > 1) {
    TTextGrid again;
    FUZZ_CHECK(ReadMatrixText(again, MatrixText(grid)) == lines);
    for (int row = 0; row < lines; ++row)
      for (int col = 0; col < lines; ++col)
        FUZZ_CHECK(again.Cell(col, row) == grid.Cell(col, row));
  }

  for (const char *separator : {".", ","}) {
    TRecMatrixStatistics statistics = MatrixStatistics(grid, separator);
    if (lines > 1)
      FUZZ_CHECK(!(statistics.Min > statistics.Max));
  }

  checkPhylip(text);
  const int n = lines > 0 ? lines - 1 : 0;
  if (n > MaxTaxa)
    return 0;
  static TSilentUserInterface silent;
  SetUI(&silent);
  checkCalculator(grid);
  for (TTreeMethod method : {TTreeMethod::UPGMA, TTreeMethod::WPGMA, TTreeMethod::NeighborJoining}) {
    TPhyloTree tree;
    tree.Method = method;
    int failCol = -1, failRow = -1;
    if (!tree.BuildTree(grid, ".", failCol, failRow)) {
      FUZZ_CHECK(failRow >= 2 && failRow <= n && failCol >= 1 && failCol < failRow);
      FUZZ_CHECK(!IsNumber(grid.Cell(failCol, failRow)));
      continue;
    }
    checkTree(tree, n);
    // The fast methods join as the full scans do.
    std::vector<std::string> names;
    std::vector<double> lower;
    int col = 0, row = 0;
    FUZZ_CHECK(GridToPhylip(grid, ".", names, lower, col, row));
    TPhyloTree reference;
    reference.Method = method;
    reference.BuildReferenceTree(names, lower);
    FUZZ_CHECK(NewickText(reference) == NewickText(tree));
    tree.LayoutTree();
    const std::string newick = NewickText(tree);
    FUZZ_CHECK(wellFormedNewick(newick));
    // What is written reads back: the same taxa, and for neighbor joining,
    // whose branches are written as they are, the same text (a pair-group
    // tree's zero branch at the top would read as an unrooted top).
    bool finite = true;
    for (const TRecPhyloTree &node : tree.TreeNodes)
      finite = finite && std::isfinite(node.Value) && std::isfinite(node.Length);
    TPhyloTree again;
    std::string error;
    if (finite) {
      FUZZ_CHECK(ParseNewick(newick, again, error));
      // ";" stands for no taxon and for one without a name alike.
      FUZZ_CHECK(again.LeafCount == tree.LeafCount || newick == ";");
      if (method == TTreeMethod::NeighborJoining)
        FUZZ_CHECK(NewickText(again) == newick);
    }
  }
  return 0;
}
