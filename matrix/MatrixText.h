// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/CellGrid.h"

#include <string>
#include <string_view>
#include <vector>

// The matrix text format: one line per grid row, titles included, cells
// separated by TAB, every line ended by CR LF.

// True when `text` reads completely as a real with "." as decimal point.
bool IsNumber(const std::string &text);

// A distance as TryParseFloat reads it, quicker for the plain texts files
// are full of (digits, ".", an exponent), which are read in place.
bool ParseDistance(std::string_view text, const std::string &decimalSeparator, double &value);

// Makes the grid (n + 1) x (n + 1) and numbers the titles 1 ... n in row 0
// and column 0; every other cell keeps its text.
void SetMatrixSize(TCellGrid &grid, int n);

// Writes the text into the grid from cell (0, 0). A line that holds a TAB is
// split at TABs only, any other line at spaces; lines end at CR LF, LF or CR,
// and a last line without an end counts as well. Cells the text does not
// reach keep their texts, and the grid only grows: to as many rows and
// columns as the text has lines. Returns the number of lines read.
int PasteText(TCellGrid &grid, const std::string &text);

// A matrix file: PasteText, then the grid takes exactly as many rows and
// columns as the text has lines, so a saved matrix reads back at its size.
// Returns the number of lines.
int ReadMatrixText(TCellGrid &grid, const std::string &text);

// A matrix file read line by line straight into the taxon names (column 0)
// and the strict lower triangle (an empty or missing cell is 0), as
// ReadMatrixText and GridToPhylip with "." would give them, without a grid.
// 0, errno when the file cannot be read, or -1 with the cell that is not a
// number.
int ReadMatrixLower(const std::string &fileName, std::vector<std::string> &names, std::vector<double> &lower,
                    int &failCol, int &failRow);

// The bytes of a matrix file; false when it cannot be opened or read (a
// folder, a missing file, a read error).
bool ReadMatrixFile(const std::string &fileName, std::string &text);

// The whole grid in the matrix text format.
std::string MatrixText(const TCellGrid &grid);

// The five primates of the demo: titles and the lower triangle, 6 x 6.
void PasteDemo(TCellGrid &grid);

// Copies `block` of `source` so that its top-left cell lands on (0, 0) and
// makes the matrix as large as the block is wide.
void CopyBlock(const TCellGrid &source, const TCellRange &block, TCellGrid &target);

// The message of a cell that cannot be read as a number.
std::string NonNumericMessage(int col, int row);
