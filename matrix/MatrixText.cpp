// SPDX-License-Identifier: MIT
#include "matrix/MatrixText.h"

#include "core/Globals.h"
#include "core/LineReader.h"

#include <charconv>
#include <cmath>

#include <vector>

// Converts matrix text to grid cells and back, and reads matrix files without a grid. PasteText
// cuts the text into lines and storeLine cuts these into cells; ReadMatrixText then sets the exact
// size, and MatrixText writes the reverse. ReadMatrixLower instead streams the file twice, once to
// count lines and once to parse, and relies on ParseDistance for its numbers.
bool IsNumber(const std::string &text) {
  double value = 0;
  return TryParseFloat(text, ".", value);
}

bool ParseDistance(std::string_view text, const std::string &decimalSeparator, double &value) {
  // The shape is checked before from_chars, which would also take "inf" or stop halfway through a
  // text. Other shapes, such as "+1.5" or ".5", are left to TryParseFloat.
  if (decimalSeparator == ".") {
    // [-]digits[.digits][e[+-]digits], the common case, straight to from_chars.
    std::size_t i = 0;
    const std::size_t size = text.size();
    // Moves i past a run of digits and returns how many there were.
    auto digits = [&] {
      const std::size_t from = i;
      while (i < size && text[i] >= '0' && text[i] <= '9')
        ++i;
      return i - from;
    };
    if (i < size && text[i] == '-')
      ++i;
    // A digit is required before the point but not after it: "1." is plain, ".5" is not.
    bool plain = digits() > 0;
    if (plain && i < size && text[i] == '.') {
      ++i;
      digits();
    }
    if (plain && i < size && (text[i] == 'e' || text[i] == 'E')) {
      ++i;
      if (i < size && (text[i] == '+' || text[i] == '-'))
        ++i;
      // An exponent needs digits, so "1e" and "1e+" are not plain.
      plain = digits() > 0;
    }
    if (plain && i == size) {
      double parsed = 0;
      const auto [end, failure] = std::from_chars(text.data(), text.data() + size, parsed);
      // A plain text out of range, such as "1e999", fails here without a second try, and value
      // keeps what it had.
      if (failure != std::errc() || end != text.data() + size || !std::isfinite(parsed))
        return false;
      value = parsed;
      return true;
    }
  }
  return TryParseFloat(std::string(text), decimalSeparator, value);
}

int ReadMatrixLower(const std::string &fileName, std::vector<std::string> &names, std::vector<double> &lower,
                    int &failCol, int &failRow) {
  TLineReader reader;
  if (const int failure = reader.Open(fileName))
    return failure;
  names.clear();
  lower.clear();
  std::string line;
  if (reader.Size() > 0) {
    // Counting the lines first lets the triangle take its size at once.
    TLineReader counter;
    std::size_t lines = 0;
    if (counter.Open(fileName) == 0)
      while (counter.Next(line))
        ++lines;
    // With the title line there are lines - 1 taxa: 6 lines give 5 * 4 / 2 = 10 cells. The test
    // also keeps the unsigned subtraction from wrapping on an empty file.
    if (lines > 2)
      lower.reserve((lines - 1) * (lines - 2) / 2);
  }
  // The views point into line and hold only until the next read, so names copies its text out.
  std::vector<std::string_view> cells;
  // Line 0 holds the titles; line r the name of taxon r and its cells.
  for (int row = 0; reader.Next(line); ++row) {
    if (row == 0)
      continue;
    cells.clear();
    const char split = line.find('\t') != std::string::npos ? '\t' : ' ';
    std::size_t start = 0;
    for (;;) {
      // Only the name and the cells left of the diagonal are read.
      if (static_cast<int>(cells.size()) >= row)
        break;
      const std::size_t end = line.find(split, start);
      cells.emplace_back(line.data() + start, (end == std::string::npos ? line.size() : end) - start);
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
    // There is at least one cell here, as row is 1 or more and the loop adds one before it can
    // stop. A blank line gives an empty name.
    names.emplace_back(cells[0]);
    // Row r adds exactly r - 1 values, missing ones as 0, so cell (col, row) lands at (row -
    // 1)(row - 2) / 2 + col - 1. Column 2 of row 4 is element 4.
    for (int col = 1; col < row; ++col) {
      double value = 0;
      if (col < static_cast<int>(cells.size()) && !cells[col].empty() &&
          !ParseDistance(cells[col], ".", value)) {
        // Names and values read up to the bad cell stay in the vectors.
        failCol = col;
        failRow = row;
        return -1;
      }
      lower.push_back(value);
    }
  }
  return reader.Error();
}

// A negative n counts as 0 and leaves just the corner cell; n = 3 gives 4 x 4 with titles 1 ... 3.
void SetMatrixSize(TCellGrid &grid, int n) {
  if (n < 0)
    n = 0;
  grid.SetColCount(n + 1);
  grid.SetRowCount(n + 1);
  for (int i = 1; i <= n; ++i) {
    grid.SetCell(i, 0, std::to_string(i));
    grid.SetCell(0, i, std::to_string(i));
  }
}

namespace {

// Every separator ends a cell, so two in a row give an empty one: "A", TAB, TAB, "B" fills columns
// 0 ... 2. The last cell has no separator and is stored after the loop, which also makes a blank
// line empty column 0.
void storeLine(TCellGrid &grid, int row, const std::string &line) {
  const bool tabs = line.find('\t') != std::string::npos;
  int col = 0;
  std::string token;
  for (char c : line) {
    if (c == '\t' || (!tabs && c == ' ')) {
      grid.SetCell(col++, row, token);
      token.clear();
    } else
      token += c;
  }
  grid.SetCell(col, row, token);
}

} // namespace

int PasteText(TCellGrid &grid, const std::string &text) {
  int row = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // CR LF is skipped as one end, otherwise it would count as an extra blank line. A final line
    // end adds no line, since start then equals the text size.
    std::size_t end = text.find_first_of("\r\n", start);
    std::size_t next;
    if (end == std::string::npos)
      end = next = text.size();
    else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      next = end + 2;
    else
      next = end + 1;
    storeLine(grid, row++, text.substr(start, end - start));
    start = next;
  }
  // Cells outside the grid are kept, so growing once at the end shows them all.
  if (row > grid.ColCount()) {
    grid.SetColCount(row);
    grid.SetRowCount(row);
  }
  return row;
}

int ReadMatrixText(TCellGrid &grid, const std::string &text) {
  int lines = PasteText(grid, text);
  // Unlike PasteText this may shrink the grid, but an empty text leaves its size alone.
  if (lines > 0) {
    grid.SetColCount(lines);
    grid.SetRowCount(lines);
  }
  return lines;
}

bool ReadMatrixFile(const std::string &fileName, std::string &text) { return !ReadWholeFile(fileName, text); }

std::string MatrixText(const TCellGrid &grid) {
  std::string text;
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.ColCount(); ++col) {
      if (col > 0)
        text += '\t';
      text += grid.Cell(col, row);
    }
    text += "\r\n";
  }
  return text;
}

void PasteDemo(TCellGrid &grid) {
  static const char *const names[] = {"Human", "Chimpanzee", "Gorilla", "Orangutan", "Gibbon"};
  static const char *const values[] = {"0.095", "0.113", "0.118", "0.183", "0.201",
                                       "0.195", "0.212", "0.225", "0.225", "0.222"};
  grid.SetColCount(6);
  grid.SetRowCount(6);
  grid.SetCell(0, 0, "Demo Matrix");
  for (int i = 1; i <= 5; ++i) {
    grid.SetCell(i, 0, names[i - 1]);
    grid.SetCell(0, i, names[i - 1]);
  }
  // k runs through the triangle row by row: row 2 takes value 0, row 3 values 1 ... 2, row 5
  // values 6 ... 9.
  int k = 0;
  for (int row = 2; row <= 5; ++row)
    for (int col = 1; col < row; ++col)
      grid.SetCell(col, row, values[k++]);
}

void CopyBlock(const TCellGrid &source, const TCellRange &block, TCellGrid &target) {
  // Both block edges are inclusive: columns 2 ... 6 give n = 4 and so 5 columns. The numbered
  // titles are then overwritten by the block's first row and column.
  SetMatrixSize(target, block.Right - block.Left);
  for (int j = 0; j <= block.Bottom - block.Top; ++j)
    for (int i = 0; i <= block.Right - block.Left; ++i)
      target.SetCell(i, j, source.Cell(block.Left + i, block.Top + j));
}

std::string NonNumericMessage(int col, int row) {
  return "ERROR: Non numeric value in cell (" + std::to_string(col) + "," + std::to_string(row) + ").";
}
