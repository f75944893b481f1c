// SPDX-License-Identifier: MIT
#include "transform/Fractionation.h"

#include "core/Globals.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// Reads the numbers of a fraction table, cuts windows out of a text and writes them as files.
// WriteFractions drives the rest for each row: TryCellToInt reads Length and Start, FractionRange
// limits them to the text, FractionText copies the bytes and FileText gives them uniform line
// ends. The methods are static and share no state between calls.
bool TFractionation::TryCellToInt(const std::string &text, std::int64_t &value) {
  std::size_t dollar = text.find('$');
  if (dollar == std::string::npos)
    return TryStrToInt(text, value);
  // A sign may stand before the dollar; nothing else may.
  std::string head = text.substr(0, dollar);
  // Blanks may stand before the sign but not after it: " -$1F" gives -31, "- $1F" is refused.
  std::size_t first = head.find_first_not_of(" \t");
  bool negative = false;
  if (first != std::string::npos) {
    if (head.substr(first) == "-")
      negative = true;
    else if (head.substr(first) != "+")
      return false;
  }
  std::string digits = text.substr(dollar + 1);
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
    digits.pop_back();
  if (digits.empty())
    return false;
  std::uint64_t parsed = 0;
  // For an unsigned target from_chars accepts no sign, and the test of end refuses leftovers such
  // as the G in $1G.
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed, 16);
  if (error != std::errc() || end != digits.data() + digits.size())
    return false;
  value = negative ? -static_cast<std::int64_t>(parsed) : static_cast<std::int64_t>(parsed);
  return true;
}

std::pair<std::size_t, std::size_t> TFractionation::FractionRange(std::size_t size, std::int64_t start,
                                                                  std::int64_t length) {
  if (start < 1)
    start = 1;
  auto total = static_cast<std::int64_t>(size);
  if (length <= 0 || start > total)
    return {0, 0};
  // With size 10, start 8 and length 5, three bytes are left, which gives {7, 3}. Comparing with
  // the rest avoids the sum start + length, which could overflow.
  std::int64_t available = total - start + 1;
  return {static_cast<std::size_t>(start - 1),
          static_cast<std::size_t>(length < available ? length : available)};
}

std::string TFractionation::FractionText(const std::string &text, std::int64_t start, std::int64_t length) {
  auto [first, count] = FractionRange(text.size(), start, length);
  // An empty window arrives as {0, 0}, so substr gets no position past the end and does not throw.
  return text.substr(first, count);
}

std::string TFractionation::FileText(const std::string &fraction) {
  std::string result;
  result.reserve(fraction.size() + fraction.size() / 32 + 2);
  std::size_t i = 0;
  const std::size_t n = fraction.size();
  while (i < n && fraction[i] != '\0') {
    std::size_t end = i;
    while (end < n && fraction[end] != '\r' && fraction[end] != '\n' && fraction[end] != '\0')
      ++end;
    result.append(fraction, i, end - i);
    result += "\r\n";
    // CR LF counts as one line end, so it adds no blank line. A break at the very end adds none
    // either, since the loop stops there.
    if (end < n && fraction[end] == '\r') {
      if (++end < n && fraction[end] == '\n')
        ++end;
    } else if (end < n && fraction[end] == '\n') {
      ++end;
    }
    i = end;
  }
  return result;
}

bool TFractionation::WriteFractions(const std::string &text, const std::vector<TRecFraction> &rows,
                                    const std::function<void(const std::string &)> &registerFile,
                                    std::string &report, std::string &failedTarget) {
  report = std::to_string(rows.size()) + " sequence files created: \r\n\r\n";
  for (const TRecFraction &row : rows) {
    // Set before the first step that can fail, so every early return names this row.
    failedTarget = row.Target;
    fs::path folder = fs::path(row.Target).parent_path();
    std::error_code error;
    if (!folder.empty() && !fs::is_directory(folder, error)) {
      fs::create_directory(folder, error);
      if (error)
        return false;
    }
    std::int64_t start = 0;
    std::int64_t length = 0;
    if (!TryCellToInt(row.Length, length) || !TryCellToInt(row.Start, start))
      return false;
    // True means failure here. Rows written earlier keep their files and stay registered.
    if (AtomicWriteFile(row.Target, FileText(FractionText(text, start, length))))
      return false;
    registerFile(row.Target);
    report += row.Target + "\r\n";
  }
  failedTarget.clear();
  return true;
}
