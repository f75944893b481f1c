// SPDX-License-Identifier: MIT
#include "matrix/PhylipText.h"

#include "core/Globals.h"
#include "core/LineReader.h"
#include "matrix/MatrixText.h"

#include <algorithm>
#include <deque>
#include <string_view>

namespace {

// Reads, writes and converts distance matrices in PHYLIP text. Strings and files share one parser,
// ReadPhylipRows, which pulls lines from a source callback, looks ahead through TPendingLines to
// join wrapped rows, and hands each finished row to a second callback. That callback decides what
// is kept: whole rows in a TRecPhylipMatrix, or just the strict lower triangle. The first taxon's
// row settles whether the matrix is square or lower-triangular, and the later rows are held to
// that shape. The grid functions and PhylipText work on the same names and triangle order without
// going through the parser.
const std::size_t NameWidth = 10;

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The blank-separated words of a text, as views into it.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> result;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i]))
      ++i;
    const std::size_t start = i;
    while (i < text.size() && !isBlank(text[i]))
      ++i;
    if (i > start)
      result.push_back(text.substr(start, i - start));
  }
  return result;
}

// Appends to `values` and stops at the first word that is no number. The numbers before it stay in
// `values`, so after false the caller has to discard them.
bool numbers(const std::vector<std::string_view> &texts, std::size_t from, std::vector<double> &values) {
  for (std::size_t i = from; i < texts.size(); ++i) {
    double value = 0;
    if (!ParseDistance(texts[i], ".", value))
      return false;
    values.push_back(value);
  }
  return true;
}

// The readings of a taxon's line: a relaxed name (the first word), and a
// name in the first 10 columns, which may hold blanks or touch a number.
// Each is made only when the one before did not fit.
struct TReading {
  std::string Name;
  std::vector<double> Values;
};

// A name holding a blank fails here when its second word is no number, as in "Homo sapie 0.1".
// "Taxon 1    0.5" passes with the values 1 and 0.5, and only the count of distances then shows
// that the 1 belongs to the name.
bool relaxedReading(const std::string &line, TReading &reading) {
  const std::vector<std::string_view> all = words(line);
  if (all.empty() || !numbers(all, 1, reading.Values))
    return false;
  reading.Name = std::string(all.front());
  return true;
}

bool strictReading(const std::string &line, TReading &reading) {
  if (line.size() < NameWidth)
    return false;
  reading.Name = TrimBlanks(line.substr(0, NameWidth));
  return !reading.Name.empty() && numbers(words(std::string_view(line).substr(NameWidth)), 0, reading.Values);
}

std::string rowLabel(std::size_t i) { return "row " + std::to_string(i + 1); }

} // namespace

// Row j needs at least j values. Taking just the first j makes square and lower-triangular rows
// give the same result.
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
    // Row b starts after the 0 + 1 + ... + (b - 1) cells of the rows before it: a = 1, b = 3 gives
    // 3 * 2 / 2 + 1 = 4. The swap above keeps a < b, which this index needs.
    return lower[b * (b - 1) / 2 + a];
  };
  std::string text = std::to_string(n) + "\n";
  for (std::size_t j = 0; j < n; ++j) {
    // With an empty name the row would start with its first distance, which the relaxed reading
    // would take for the name.
    std::string name = names[j].empty() ? "-" : names[j];
    for (char &c : name)
      if (c == ' ' || c == '\t')
        c = '_';
    // Only short names are resized, since resizing a longer one would cut it.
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

namespace {

// The non-blank lines still to read, the next ones kept for looking ahead.
class TPendingLines {
public:
  // Holds a reference, so the source must outlive this object.
  explicit TPendingLines(const TPhylipLines &source) : FSource(source) {}
  // The k-th line from the current one, or null past the end.
  const std::string *At(std::size_t k) {
    // Lines are fetched only as far as asked for. Every request past the end calls the source
    // again, so a source must go on returning false once it has ended. Appending to a deque leaves
    // references to its lines valid, so a caller may keep one while looking further ahead, until
    // Drop removes that line.
    while (FLines.size() <= k) {
      std::string line;
      bool blank = true;
      while (blank) {
        if (!FSource(line))
          return nullptr;
        blank = line.find_first_not_of(" \t") == std::string::npos;
      }
      FLines.push_back(std::move(line));
    }
    return &FLines[k];
  }
  void Drop(std::size_t count) {
    FLines.erase(FLines.begin(), FLines.begin() + static_cast<std::ptrdiff_t>(count));
  }

private:
  const TPhylipLines &FSource;
  std::deque<std::string> FLines;
};

} // namespace

bool ReadPhylipRows(const TPhylipLines &source, const TPhylipRow &row, std::string &error) {
  TPendingLines lines(source);
  if (!lines.At(0)) {
    error = "the file is empty";
    return false;
  }
  const std::vector<std::string_view> head = words(*lines.At(0));
  std::int64_t count = 0;
  // The words are views into the first pending line, so the count must be taken before Drop(1)
  // destroys it. Further words on that line are ignored.
  if (head.empty() || !TryStrToInt(std::string(head.front()), count) || count < 1 || count > 100000) {
    error = "the first line does not give the number of taxa";
    return false;
  }
  lines.Drop(1);
  const std::size_t n = static_cast<std::size_t>(count);
  bool lowerTriangular = false;
  for (std::size_t j = 0; j < n; ++j) {
    if (!lines.At(0)) {
      error = "the file ends before " + rowLabel(j);
      return false;
    }
    // The first reading whose distances, with the lines that continue the
    // row, come to the row's count.
    bool found = false, any = false;
    // The count from the last reading tried, for the error message; `any` tells whether some
    // reading had nothing but numbers after its name.
    std::size_t got = 0;
    auto fits = [&](TReading &reading) {
      any = true;
      // The first row tells the shape: no distance at all in a lower triangle.
      // A lone taxon with nothing after its name is a lower triangle too.
      const bool lower = j == 0 ? reading.Values.empty() && (n > 1 || !lines.At(1)) : lowerTriangular;
      const std::size_t expected = lower ? j : n;
      std::size_t after = 1;
      // Only lines made up of numbers continue a row, and only while distances are lacking, so a
      // following taxon whose name is a number is not swallowed once the row is full. With n = 5,
      // a line of 3 distances and one of 2 make the row, and `after` ends at 2. Too many distances
      // fail the count below.
      while (reading.Values.size() < expected && lines.At(after)) {
        std::vector<double> more;
        if (!numbers(words(*lines.At(after)), 0, more))
          break;
        reading.Values.insert(reading.Values.end(), more.begin(), more.end());
        ++after;
      }
      got = reading.Values.size();
      if (got != expected)
        return false;
      // The shape is stored only when a reading fits, so a failed relaxed reading of the first row
      // does not bind the strict one. The callback may move the name and values away, as they are
      // not used after it.
      lowerTriangular = lower;
      row(n, j, reading.Name, reading.Values);
      lines.Drop(after);
      return true;
    };
    const std::string &line = *lines.At(0);
    TReading relaxed, strict;
    // When this fits, `line` has already been dropped and must not be touched; the strict reading
    // uses it only after a failure, which drops nothing.
    found = relaxedReading(line, relaxed) && fits(relaxed);
    if (!found)
      found = strictReading(line, strict) && fits(strict);
    if (!any) {
      error = rowLabel(j) + " holds a distance that is not a number";
      return false;
    }
    if (!found) {
      error = rowLabel(j) + " has " + std::to_string(got) + " distances, not " +
              std::to_string(j == 0 || !lowerTriangular ? n : j);
      return false;
    }
  }
  // Blank lines at the end are skipped by At, so only a line with text counts as a surplus row.
  if (lines.At(0)) {
    error = "more rows than the " + std::to_string(n) + " taxa the first line gives";
    return false;
  }
  return true;
}

namespace {

// The returned function refers to `matrix`, which must outlive it. Room is reserved at row 0, the
// first time n is known.
TPhylipRow matrixRows(TRecPhylipMatrix &matrix) {
  return [&matrix](std::size_t n, std::size_t j, std::string &name, std::vector<double> &values) {
    if (j == 0) {
      matrix.Names.reserve(n);
      matrix.Rows.reserve(n);
    }
    matrix.Names.push_back(std::move(name));
    values.shrink_to_fit(); // a big matrix keeps no room to grow in every row
    matrix.Rows.push_back(std::move(values));
  };
}

} // namespace

bool ParsePhylip(const std::string &text, TRecPhylipMatrix &matrix, std::string &error) {
  matrix = TRecPhylipMatrix();
  std::size_t start = 0;
  // Lines end at every CR or LF; the empty lines between are blank.
  const TPhylipLines source = [&](std::string &line) {
    // The last line moves `start` one past the text, which marks the end. "3\n" gives "3", then an
    // empty line, then false.
    if (start > text.size())
      return false;
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos)
      end = text.size();
    line.assign(text, start, end - start);
    start = end + 1;
    return true;
  };
  return ReadPhylipRows(source, matrixRows(matrix), error);
}

int ReadPhylipFile(const std::string &fileName, TRecPhylipMatrix &matrix, std::string &error) {
  matrix = TRecPhylipMatrix();
  TLineReader reader;
  if (const int failure = reader.Open(fileName))
    return failure;
  const bool read =
      ReadPhylipRows([&](std::string &line) { return reader.Next(line); }, matrixRows(matrix), error);
  // Checked before the parse result, because rows cut short by a read error would otherwise be
  // reported as malformed text.
  if (reader.Error())
    return reader.Error();
  return read ? 0 : -1;
}

int ReadPhylipLower(const std::string &fileName, std::vector<std::string> &names, std::vector<double> &lower,
                    std::string &error) {
  TLineReader reader;
  if (const int failure = reader.Open(fileName))
    return failure;
  // Cleared only after the file opens, so a failed open leaves the caller's data alone. A later
  // failure can leave the rows read so far.
  names.clear();
  lower.clear();
  const TPhylipLines source = [&](std::string &line) { return reader.Next(line); };
  const bool read = ReadPhylipRows(
      source,
      [&](std::size_t n, std::size_t j, std::string &name, std::vector<double> &values) {
        if (j == 0) {
          // Every distance takes two bytes of text at least; a first line
          // that claims more taxa than the file holds reserves no more.
          const std::uint64_t cells = static_cast<std::uint64_t>(n) * (n - 1) / 2;
          // The cell count is worked out in 64 bits: 100000 taxa have 4999950000 cells, more than
          // 32 bits hold. A size of 0 reserves nothing and the vector grows as rows arrive.
          lower.reserve(static_cast<std::size_t>(reader.Size() > 0 ? std::min(cells, reader.Size() / 2) : 0));
          names.reserve(n);
        }
        names.push_back(std::move(name));
        // Drops the diagonal and upper triangle of a square row; a lower-triangular row has
        // exactly j values. Rows come in order, so appending gives the triangle layout.
        lower.insert(lower.end(), values.begin(), values.begin() + static_cast<std::ptrdiff_t>(j));
      },
      error);
  if (reader.Error())
    return reader.Error();
  if (!read)
    return -1;
  return 0;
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
    // A lower-triangular row ends before column n; the cells after it are emptied so that no
    // earlier content of the grid remains.
    const int values = std::min(n, static_cast<int>(row.size()));
    for (int i = 0; i < values; ++i)
      grid.SetNumber(i + 1, j + 1, row[i], decimalSeparator);
    for (int i = values; i < n; ++i)
      grid.SetCell(i + 1, j + 1, std::string());
  }
}

bool GridToPhylip(const TCellGrid &grid, const std::string &decimalSeparator, std::vector<std::string> &names,
                  std::vector<double> &lower, int &failCol, int &failRow) {
  names.clear();
  lower.clear();
  for (int row = 1; row < grid.RowCount(); ++row) {
    names.push_back(grid.Cell(0, row));
    for (int col = 1; col < row; ++col) {
      double value = 0;
      // Text that is no number stops the reading and leaves the names and distances gathered so
      // far. Grid row 3, column 1 is the pair of taxa 2 and 0, appended at index 1.
      if (!grid.Number(col, row, decimalSeparator, value) && !grid.Cell(col, row).empty()) {
        failCol = col;
        failRow = row;
        return false;
      }
      lower.push_back(value);
    }
  }
  return true;
}
