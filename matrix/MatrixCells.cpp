// SPDX-License-Identifier: MIT
#include "matrix/MatrixCells.h"

#include "core/Globals.h"
#include "matrix/MatrixText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <limits>
#include <new>
#include <stdexcept>
#include <thread>

namespace {

// Marks a cell of the block without a value. NaN is unequal even to itself, so it is tested with
// std::isnan, and no NaN may be stored as a number.
const double noValue = std::numeric_limits<double>::quiet_NaN();

} // namespace

TMatrixCells::TMatrixCells(std::string decimalSeparator) : FSeparator(std::move(decimalSeparator)) {}

// The column fills the high 32 bits and the row the low ones; growTo and TextCells take keys apart
// the same way.
std::uint64_t TMatrixCells::key(int col, int row) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32 | static_cast<std::uint32_t>(row);
}

// The stored count is the total of decimals wanted, not of zeros to add. With 3 decimals "0.5"
// already has 1 and gets two zeros, "0.500"; with 2 decimals "5" first gets the separator and
// becomes "5.00".
std::size_t TMatrixCells::valueText(int col, int row, char *out) const {
  std::size_t length = FormatFloatTo(value(col, row), FSeparator, out);
  const std::size_t decimals = FDecimals.empty() ? 0 : FDecimals[at(col, row)];
  if (decimals == 0)
    return length;
  const char *separator = std::search(out, out + length, FSeparator.begin(), FSeparator.end());
  std::size_t has = 0;
  if (separator == out + length) {
    std::memcpy(out + length, FSeparator.data(), FSeparator.size());
    length += FSeparator.size();
  } else {
    has = static_cast<std::size_t>(out + length - separator) - FSeparator.size();
  }
  // The difference cannot go below zero, because SetCell stores a count only when the text had
  // more decimals than FormatFloatTo writes.
  std::memset(out + length, '0', decimals - has);
  return length + decimals - has;
}

std::string TMatrixCells::Cell(int col, int row) const {
  if (inBlock(col, row) && !std::isnan(value(col, row))) {
    char buffer[TextRoom];
    return std::string(buffer, valueText(col, row, buffer));
  }
  const auto it = FTexts.find(key(col, row));
  return it == FTexts.end() ? std::string() : it->second;
}

// The cell must lie in the block. FDecimals is made at the first value that needs it; from then on
// every value writes its count, 0 included, or the zeros of an earlier number would show up again.
// An old text of the cell is dropped, with the lookup saved while the block holds none.
void TMatrixCells::setValue(int col, int row, double number, int decimals) {
  value(col, row) = number;
  if (decimals > 0 && FDecimals.empty())
    FDecimals.assign(FValues.size(), 0);
  if (!FDecimals.empty())
    FDecimals[at(col, row)] = static_cast<std::uint8_t>(decimals);
  if (FBlockTexts > 0)
    eraseText(col, row);
}

void TMatrixCells::eraseText(int col, int row) {
  if (FTexts.erase(key(col, row)) && inBlock(col, row))
    --FBlockTexts;
}

void TMatrixCells::SetCell(int col, int row, const std::string &text) {
  if (col < 0 || row < 0)
    return;
  if (inBlock(col, row)) {
    // A number as FormatFloat writes it, or that with zeros after it, is
    // kept as its value, which gives the same text back.
    double number = 0;
    if (!text.empty() && ParseDistance(text, FSeparator, number)) {
      char buffer[TextRoom];
      const std::string_view canonical(buffer, FormatFloatTo(number, FSeparator, buffer));
      if (text == canonical) {
        setValue(col, row, number, 0);
        return;
      }
      // The text must go on where the canonical one ends. Forms with an exponent are left out,
      // since zeros added there would belong to the exponent and not be decimals.
      if (text.size() > canonical.size() && text.compare(0, canonical.size(), canonical) == 0 &&
          canonical.find('E') == std::string_view::npos) {
        const std::size_t separator = canonical.find(FSeparator);
        std::size_t zeros = canonical.size();
        // For "5.00" the canonical text is "5", so the zeros start after the separator, at 2, and
        // decimals is 4 - 2 = 2. For "0.50" the separator is already in "0.5", and decimals is 4 -
        // 2 = 2 again.
        if (separator == std::string_view::npos && text.compare(zeros, FSeparator.size(), FSeparator) == 0)
          zeros += FSeparator.size();
        const std::size_t end = text.find_first_not_of('0', zeros);
        const std::size_t decimals =
            text.size() - (separator == std::string_view::npos ? zeros : separator + FSeparator.size());
        // The rest must be zeros and at least one, so "5." stays a text. A separator is required,
        // as zeros without one would be digits of a whole number, and the limit keeps the text
        // within TextRoom.
        if (end == std::string::npos && zeros < text.size() &&
            (separator != std::string_view::npos || zeros > canonical.size()) && decimals <= MaxDecimals) {
          setValue(col, row, number, static_cast<int>(decimals));
          return;
        }
      }
    }
    // The old value has to go before the text is stored, because Cell prefers a value to a text.
    value(col, row) = noValue;
  }
  if (text.empty()) {
    eraseText(col, row);
    return;
  }
  // Only a new entry raises the count; replacing a text leaves it as it was.
  auto [it, added] = FTexts.insert_or_assign(key(col, row), text);
  if (added && inBlock(col, row))
    ++FBlockTexts;
}

bool TMatrixCells::Number(int col, int row, const std::string &decimalSeparator, double &number) const {
  // The value is what its text reads back as under either separator the
  // text can hold.
  if (inBlock(col, row) && !std::isnan(value(col, row)) &&
      (decimalSeparator == FSeparator || FSeparator == ".")) {
    number = value(col, row);
    return true;
  }
  return TCellGrid::Number(col, row, decimalSeparator, number);
}

// The comparison is negated so that NaN, like infinity, goes to the base class; stored here, it
// would mark the cell as having no value.
void TMatrixCells::SetNumber(int col, int row, double number, const std::string &decimalSeparator) {
  // Near the largest double the 15-digit text may read as no number at all.
  if (!inBlock(col, row) || decimalSeparator != FSeparator || !(std::fabs(number) < 1e308)) {
    TCellGrid::SetNumber(col, row, number, decimalSeparator);
    return;
  }
  // Kept as its text reads back.
  setValue(col, row, RoundTo15Digits(number), 0);
}

void TMatrixCells::SetColCount(int count) {
  FColCount = std::max(0, count);
  growBlock();
}

void TMatrixCells::SetRowCount(int count) {
  FRowCount = std::max(0, count);
  growBlock();
}

// The smaller side decides, less one for the titles: with 101 columns set and no rows yet nothing
// grows, and 101 rows then make a block of 100. Shrinking the grid leaves the block and its values
// alone.
void TMatrixCells::growBlock() { Reserve(std::min(FColCount, FRowCount) - 1); }

bool TMatrixCells::Reserve(int n) {
  // A separator too long for the text buffers keeps every cell a text.
  if (n <= FBlock || FSeparator.size() > 16)
    return true;
  try {
    growTo(n);
  } catch (const std::bad_alloc &) {
    return false;
  } catch (const std::length_error &) {
    return false;
  }
  return true;
}

// The row length changes from FBlock to n, so the rows are copied one by one: going from 2 to 3,
// cell (1, 2) moves from index 2 to index 3.
void TMatrixCells::growTo(int n) {
  auto grown = [&](const auto &old, auto empty) {
    std::vector<std::decay_t<decltype(empty)>> cells(
        static_cast<std::size_t>(n) * static_cast<std::size_t>(n), empty);
    for (int row = 1; row <= FBlock; ++row)
      std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(row - 1) * FBlock, FBlock,
                  cells.begin() + static_cast<std::ptrdiff_t>(row - 1) * n);
    return cells;
  };
  // Both made before either is kept, so that a failure changes nothing.
  std::vector<double> values = grown(FValues, noValue);
  std::vector<std::uint8_t> decimals =
      FDecimals.empty() ? std::vector<std::uint8_t>() : grown(FDecimals, std::uint8_t(0));
  FValues = std::move(values);
  FDecimals = std::move(decimals);
  FBlock = n;
  // Texts of the cells the block now covers stay texts.
  FBlockTexts = 0;
  // Counted with the new FBlock. Were the count too low, setValue could skip eraseText and leave
  // an old text behind a value.
  for (const auto &[cell, text] : FTexts)
    FBlockTexts += inBlock(static_cast<int>(cell >> 32), static_cast<int>(cell & 0xffffffffu));
}

std::vector<int> TMatrixCells::LongestValues() const {
  const int cols = std::min(FColCount, FBlock + 1);
  const int rows = std::min(FRowCount, FBlock + 1);
  std::vector<int> longest(static_cast<std::size_t>(std::max(FColCount, 0)), -1);
  if (cols <= 1 || rows <= 1)
    return longest;
  // Row by row through the table, in a few bands of rows at once; the first
  // row of the longest text wins.
  struct TBand {
    std::vector<std::size_t> Length;
    std::vector<int> Row;
  };
  // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1.
  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  const int bands = std::min(threads, rows - 1);
  std::vector<TBand> found(static_cast<std::size_t>(bands));
  // Each band writes only its own TBand and reads the shared cells, so no lock is needed as long
  // as nobody changes the grid meanwhile.
  auto scan = [&](int band) {
    TBand &mine = found[static_cast<std::size_t>(band)];
    mine.Length.assign(static_cast<std::size_t>(cols), 0);
    mine.Row.assign(static_cast<std::size_t>(cols), -1);
    // The bands meet without gap or overlap: 10 value rows in 4 bands start at 1, 3, 6 and 8, and
    // the last ends before 11.
    const int first = 1 + (rows - 1) * band / bands, last = 1 + (rows - 1) * (band + 1) / bands;
    char buffer[TextRoom];
    for (int row = first; row < last; ++row)
      for (int col = 1; col < cols; ++col) {
        if (std::isnan(value(col, row)))
          continue;
        const std::size_t length = valueText(col, row, buffer);
        if (length > mine.Length[static_cast<std::size_t>(col)]) {
          mine.Length[static_cast<std::size_t>(col)] = length;
          mine.Row[static_cast<std::size_t>(col)] = row;
        }
      }
  };
  std::vector<std::thread> workers;
  for (int band = 1; band < bands; ++band)
    workers.emplace_back(scan, band);
  scan(0);
  for (std::thread &worker : workers)
    worker.join();
  std::vector<std::size_t> best(static_cast<std::size_t>(cols), 0);
  // The bands are merged from the top down and only a longer text replaces an earlier one, so the
  // result does not depend on the number of threads.
  for (const TBand &band : found)
    for (std::size_t col = 1; col < static_cast<std::size_t>(cols); ++col)
      if (band.Length[col] > best[col]) {
        best[col] = band.Length[col];
        longest[col] = band.Row[col];
      }
  return longest;
}

// The cells come in the order of the hash map, which is unspecified. Texts beyond the present size
// are passed over but stay stored.
std::vector<std::pair<int, int>> TMatrixCells::TextCells() const {
  std::vector<std::pair<int, int>> cells;
  for (const auto &[cell, text] : FTexts) {
    const int col = static_cast<int>(cell >> 32), row = static_cast<int>(cell & 0xffffffffu);
    if (col < FColCount && row < FRowCount)
      cells.emplace_back(col, row);
  }
  return cells;
}
