// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/CellGrid.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Distance matrices in the PHYLIP format: the number of taxa on the first
// line, then one row per taxon, its name first. A square matrix gives every
// row all n distances, a lower-triangular one the distances to the taxa
// before it. Names are padded to 10 characters or longer ("relaxed"), and a
// blank goes before every distance. Rows may wrap onto further lines.
struct TRecPhylipMatrix {
  std::vector<std::string> Names;
  // Row i holds n distances (square) or i distances (lower-triangular).
  std::vector<std::vector<double>> Rows;
};

// The strict lower triangle laid out as TPhyloTree::BuildTree takes it.
std::vector<double> PhylipLower(const TRecPhylipMatrix &matrix);

// The text of a matrix, square (the upper triangle mirrored, a zero
// diagonal) or lower-triangular, from names and the strict lower triangle.
// Blanks in names become "_", so every reader finds where a name ends.
std::string PhylipText(const std::vector<std::string> &names, const std::vector<double> &lower,
                       bool lowerTriangular);

// Reads either shape and either kind of names; false with the reason.
bool ParsePhylip(const std::string &text, TRecPhylipMatrix &matrix, std::string &error);

// The same reading from a file, line by line, so that the whole text is never
// in memory. 0; errno when the file cannot be read; -1 when its text is no
// matrix, with the reason in `error`.
int ReadPhylipFile(const std::string &fileName, TRecPhylipMatrix &matrix, std::string &error);

// The same reading over any source of lines (false at the end), handing on
// each row as it is read: the number of taxa, the row's index from 0, its
// name and its distances (n for a square matrix, j for a lower triangle).
using TPhylipLines = std::function<bool(std::string &line)>;
using TPhylipRow =
    std::function<void(std::size_t n, std::size_t j, std::string &name, std::vector<double> &values)>;
bool ReadPhylipRows(const TPhylipLines &source, const TPhylipRow &row, std::string &error);

// A PHYLIP file read line by line straight into the names and the strict
// lower triangle (laid out as TPhyloTree::BuildTree takes it), so that only
// one row of text is in memory at a time. 0; errno when the file cannot be
// read; -1 when its text is no matrix, with the reason in `error`.
int ReadPhylipLower(const std::string &fileName, std::vector<std::string> &names, std::vector<double> &lower,
                    std::string &error);

// The matrix window's grid and PHYLIP: the names become the row and column
// titles, the distances the cells, written with `decimalSeparator`.
void PhylipToGrid(const TRecPhylipMatrix &matrix, const std::string &decimalSeparator, TCellGrid &grid);
// The titles of column 0 and the strict lower triangle of a grid (an empty
// cell is 0), read with `decimalSeparator` or "."; false with the cell that
// is not a number.
bool GridToPhylip(const TCellGrid &grid, const std::string &decimalSeparator, std::vector<std::string> &names,
                  std::vector<double> &lower, int &failCol, int &failRow);
