// SPDX-License-Identifier: MIT
#include "transform/AlphabetChange.h"

#include "core/Globals.h"
#include "core/Sequences.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <unistd.h>

// Rewrites files through a table of 256 entries that gives each old byte its replacement or drops
// it. BuildOldAlphabet collects the cells of the old row, BuildTranslation turns that row and a
// new one into a table, and TranslateFile applies the table to one file; WriteNewAlphabets does
// the last two steps for every pair of source and alphabet. OldSymbolText and OldSymbolByte must
// stay inverse, because tables are indexed by the decoded cell: byte 10 becomes NUL "#10" and must
// come back as 10. No state is kept between calls.
std::string TAlphabetChange::OldSymbolText(std::uint8_t b) {
  if (b <= 32)
    return std::string(1, '\0') + "#" + std::to_string(b);
  return std::string(1, static_cast<char>(b));
}

// The leading NUL tells a code form from a plain symbol: NUL "#32" gives 32, while a cell "#"
// gives the byte of "#" itself. A code that is no number from 0 to 255 falls back to the cell's
// first byte, and an empty cell gives 0.
std::uint8_t TAlphabetChange::OldSymbolByte(const std::string &cell) {
  if (cell.size() > 2 && cell[0] == '\0' && cell[1] == '#') {
    std::int64_t value = 0;
    if (TryStrToInt(cell.substr(2), value) && value >= 0 && value <= 255)
      return static_cast<std::uint8_t>(value);
  }
  return cell.empty() ? 0 : static_cast<std::uint8_t>(cell[0]);
}

// The set is shared by all files, so a byte found in several gives one cell. A file that fails to
// load is skipped and the rest still count. Code forms sort as text, which puts "#10" before "#9".
std::vector<std::string> TAlphabetChange::BuildOldAlphabet(const std::vector<std::string> &files,
                                                           std::string &errorText) {
  std::set<std::uint8_t> seen;
  std::vector<std::string> cells;
  TSequence sequence;
  for (const std::string &file : files) {
    const bool loaded = sequence.LoadFromFile(file);
    ShowFailure(sequence.Failure);
    if (!loaded) {
      errorText += "Couldn't load " + file + "\r\n";
      continue;
    }
    for (char c : sequence.GetAlphabet()) {
      auto b = static_cast<std::uint8_t>(c);
      if (seen.insert(b).second)
        cells.push_back(OldSymbolText(b));
    }
  }
  // std::string compares unsigned bytes, the character-code order of the cells.
  std::sort(cells.begin(), cells.end());
  return cells;
}

// The result is the length of the gathered text, which equals the number of distinct cells while
// each holds one byte: "A", "B", "", "A" gathers "AB" and gives 2.
int TAlphabetChange::NewAlphabetSize(const std::vector<std::string> &cells) {
  std::string gathered;
  for (const std::string &cell : cells)
    if (!cell.empty() && gathered.find(cell) == std::string::npos)
      gathered += cell;
  return static_cast<int>(gathered.size());
}

TAlphabetChange::TTable TAlphabetChange::BuildTranslation(const std::vector<std::string> &oldRow,
                                                          const std::vector<std::string> &newCells) {
  TTable table{};
  // Entries not set here stay 0, so a byte without a cell is dropped like one whose new cell is
  // empty. With old "A", "C" and new "x", "", A becomes x and C disappears.
  for (std::size_t c = 0; c < oldRow.size() && c < newCells.size(); ++c)
    if (!newCells[c].empty())
      table[OldSymbolByte(oldRow[c])] = static_cast<std::uint8_t>(newCells[c][0]);
  return table;
}

bool TAlphabetChange::TranslateFile(const std::string &source, const std::string &target,
                                    const TTable &table) {
  int fd = -1;
  struct stat info {};
  if (OpenForReading(source, fd, info))
    return false;
  // The whole result is gathered in memory and written in one call at the end, so a read error
  // returns before the target is touched.
  std::string output;
  char block[65536];
  for (;;) {
    const ssize_t got = ReadSome(fd, block, sizeof block);
    if (got < 0) {
      ::close(fd);
      return false;
    }
    if (got == 0)
      break;
    // The cast to unsigned is needed because char may be signed, and a byte from 128 up would then
    // give a negative index.
    for (ssize_t i = 0; i < got; ++i)
      if (std::uint8_t b = table[static_cast<std::uint8_t>(block[i])])
        output.push_back(static_cast<char>(b));
  }
  ::close(fd);
  return !AtomicWriteFile(target, output);
}

std::string
TAlphabetChange::WriteNewAlphabets(const std::vector<std::string> &sources,
                                   const std::vector<std::string> &oldRow,
                                   const std::vector<TRecAlphabet> &alphabets,
                                   const std::function<std::string(std::size_t, std::size_t)> &targetName,
                                   const std::function<void(const std::string &)> &registerFile) {
  // Each table depends only on its alphabet, so it is built once and used for every source;
  // tables[r] belongs to alphabets[r].
  std::vector<TTable> tables;
  for (const TRecAlphabet &alphabet : alphabets)
    tables.push_back(BuildTranslation(oldRow, alphabet.Cells));
  std::string errors;
  for (std::size_t i = 0; i < sources.size(); ++i)
    for (std::size_t r = 0; r < alphabets.size(); ++r) {
      std::string target = targetName(i, r);
      if (!TranslateFile(sources[i], target, tables[r]))
        errors += "File error changing alphabet from \"" + sources[i] + "\" to \"" + target + "\"\r\n";
      registerFile(target);
    }
  return errors;
}
