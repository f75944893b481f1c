#include "matrix/MatrixText.h"

#include "core/Globals.h"

#include <vector>

bool IsNumber(const std::string &text) {
  double value = 0;
  return TryParseFloat(text, ".", value);
}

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
  if (lines > 0) {
    grid.SetColCount(lines);
    grid.SetRowCount(lines);
  }
  return lines;
}

bool ReadMatrixFile(const std::string &fileName, std::string &text) {
  return !ReadWholeFile(fileName, text);
}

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
  int k = 0;
  for (int row = 2; row <= 5; ++row)
    for (int col = 1; col < row; ++col)
      grid.SetCell(col, row, values[k++]);
}

void CopyBlock(const TCellGrid &source, const TCellRange &block, TCellGrid &target) {
  SetMatrixSize(target, block.Right - block.Left);
  for (int j = 0; j <= block.Bottom - block.Top; ++j)
    for (int i = 0; i <= block.Right - block.Left; ++i)
      target.SetCell(i, j, source.Cell(block.Left + i, block.Top + j));
}

std::string NonNumericMessage(int col, int row) {
  return "ERROR: Non numeric value in cell (" + std::to_string(col) + "," + std::to_string(row) +
         ").";
}
