#include "matrix/PhylipText.h"

#include "core/Globals.h"

#include <sstream>

namespace {

const std::size_t NameWidth = 10;

std::vector<std::string> words(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> result;
  std::string word;
  while (in >> word)
    result.push_back(word);
  return result;
}

bool numbers(const std::vector<std::string> &texts, std::size_t from, std::vector<double> &values) {
  for (std::size_t i = from; i < texts.size(); ++i) {
    double value = 0;
    if (!TryParseFloat(texts[i], ".", value))
      return false;
    values.push_back(value);
  }
  return true;
}

// The readings of a taxon's line: a relaxed name (the first word), and a
// name in the first 10 columns, which may hold blanks or touch a number.
struct TReading {
  std::string Name;
  std::vector<double> Values;
};

std::vector<TReading> taxonReadings(const std::string &line) {
  std::vector<TReading> readings;
  TReading relaxed;
  const std::vector<std::string> all = words(line);
  if (!all.empty() && numbers(all, 1, relaxed.Values)) {
    relaxed.Name = all.front();
    readings.push_back(relaxed);
  }
  TReading strict;
  if (line.size() >= NameWidth) {
    strict.Name = TrimBlanks(line.substr(0, NameWidth));
    if (!strict.Name.empty() && numbers(words(line.substr(NameWidth)), 0, strict.Values))
      readings.push_back(strict);
  }
  return readings;
}

std::string rowLabel(std::size_t i) { return "row " + std::to_string(i + 1); }

} // namespace

std::vector<double> PhylipLower(const TRecPhylipMatrix &matrix) {
  std::vector<double> lower;
  for (std::size_t j = 0; j < matrix.Rows.size(); ++j)
    for (std::size_t i = 0; i < j; ++i)
      lower.push_back(matrix.Rows[j][i]);
  return lower;
}

std::string PhylipText(const std::vector<std::string> &names, const std::vector<double> &lower,
                       bool lowerTriangular) {
  const std::size_t n = names.size();
  auto distance = [&](std::size_t a, std::size_t b) {
    if (a == b)
      return 0.0;
    if (a > b)
      std::swap(a, b);
    return lower[b * (b - 1) / 2 + a];
  };
  std::string text = std::to_string(n) + "\n";
  for (std::size_t j = 0; j < n; ++j) {
    std::string name = names[j].empty() ? "-" : names[j];
    for (char &c : name)
      if (c == ' ' || c == '\t')
        c = '_';
    if (name.size() < NameWidth)
      name.resize(NameWidth, ' ');
    text += name;
    const std::size_t count = lowerTriangular ? j : n;
    for (std::size_t i = 0; i < count; ++i)
      text += " " + FloatToStrC(distance(i, j));
    text += "\n";
  }
  return text;
}

bool ParsePhylip(const std::string &text, TRecPhylipMatrix &matrix, std::string &error) {
  std::vector<std::string> lines;
  {
    std::string line;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      const char c = i < text.size() ? text[i] : '\n';
      if (c == '\r' || c == '\n') {
        if (!TrimBlanks(line).empty())
          lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
  }
  matrix = TRecPhylipMatrix();
  if (lines.empty()) {
    error = "the file is empty";
    return false;
  }
  const std::vector<std::string> head = words(lines.front());
  std::int64_t count = 0;
  if (head.empty() || !TryStrToInt(head.front(), count) || count < 1 || count > 100000) {
    error = "the first line does not give the number of taxa";
    return false;
  }
  const std::size_t n = static_cast<std::size_t>(count);
  std::size_t next = 1;
  bool lowerTriangular = false;
  for (std::size_t j = 0; j < n; ++j) {
    if (next >= lines.size()) {
      error = "the file ends before " + rowLabel(j);
      return false;
    }
    const std::vector<TReading> readings = taxonReadings(lines[next]);
    if (readings.empty()) {
      error = rowLabel(j) + " holds a distance that is not a number";
      return false;
    }
    // The first reading whose distances, with the lines that continue the
    // row, come to the row's count.
    bool found = false;
    std::size_t got = 0;
    for (TReading reading : readings) {
      // The first row tells the shape: no distance at all in a lower triangle.
      // A lone taxon with nothing after its name is a lower triangle too.
      const bool lower =
          j == 0 ? reading.Values.empty() && (n > 1 || next + 1 >= lines.size()) : lowerTriangular;
      const std::size_t expected = lower ? j : n;
      std::size_t after = next + 1;
      while (reading.Values.size() < expected && after < lines.size()) {
        std::vector<double> more;
        if (!numbers(words(lines[after]), 0, more))
          break;
        reading.Values.insert(reading.Values.end(), more.begin(), more.end());
        ++after;
      }
      got = reading.Values.size();
      if (got != expected)
        continue;
      lowerTriangular = lower;
      matrix.Names.push_back(reading.Name);
      matrix.Rows.push_back(reading.Values);
      next = after;
      found = true;
      break;
    }
    if (!found) {
      error = rowLabel(j) + " has " + std::to_string(got) + " distances, not " +
              std::to_string(j == 0 || !lowerTriangular ? n : j);
      return false;
    }
  }
  if (next < lines.size()) {
    error = "more rows than the " + std::to_string(n) + " taxa the first line gives";
    return false;
  }
  return true;
}

void PhylipToGrid(const TRecPhylipMatrix &matrix, const std::string &decimalSeparator, TCellGrid &grid) {
  const int n = static_cast<int>(matrix.Names.size());
  grid.SetColCount(n + 1);
  grid.SetRowCount(n + 1);
  grid.SetCell(0, 0, "");
  for (int j = 0; j < n; ++j) {
    grid.SetCell(j + 1, 0, matrix.Names[j]);
    grid.SetCell(0, j + 1, matrix.Names[j]);
    const std::vector<double> &row = matrix.Rows[j];
    for (int i = 0; i < n; ++i)
      grid.SetCell(i + 1, j + 1,
                   i < static_cast<int>(row.size()) ? FormatFloat(row[i], decimalSeparator) : std::string());
  }
}

bool GridToPhylip(const TCellGrid &grid, const std::string &decimalSeparator,
                  std::vector<std::string> &names, std::vector<double> &lower, int &failCol,
                  int &failRow) {
  names.clear();
  lower.clear();
  for (int row = 1; row < grid.RowCount(); ++row) {
    names.push_back(grid.Cell(0, row));
    for (int col = 1; col < row; ++col) {
      const std::string text = grid.Cell(col, row);
      double value = 0;
      if (!text.empty() && !TryParseNumber(text, decimalSeparator, value)) {
        failCol = col;
        failRow = row;
        return false;
      }
      lower.push_back(value);
    }
  }
  return true;
}
