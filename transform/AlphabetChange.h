// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The rewriting of sequence files in new alphabets. The old alphabet is one
// cell per distinct byte; each new alphabet gives, under each old cell, the
// replacement byte (its first character) or nothing to drop the symbol.
// Cells are byte texts; the dialog maps them onto Latin-1 characters.
class TAlphabetChange {
public:
  using TTable = std::array<std::uint8_t, 256>;

  struct TRecAlphabet {
    std::string Name;
    std::vector<std::string> Cells; // parallel to the old alphabet; shorter rows are padded empty
  };

  // Control codes and the space in their code form, NUL "#" and the decimal
  // value, so they can be seen in a cell; every other byte as itself.
  static std::string OldSymbolText(std::uint8_t b);
  // The byte an old cell stands for.
  static std::uint8_t OldSymbolByte(const std::string &cell);

  // The distinct bytes of all files as old cells, sorted by character code,
  // so the code forms come first. A file that cannot be loaded adds the line
  // "Couldn't load <name>" to `errorText`.
  static std::vector<std::string> BuildOldAlphabet(const std::vector<std::string> &files,
                                                   std::string &errorText);

  // The number of distinct non-empty cells of a row, counting a cell as known
  // when its text already occurs in the text gathered so far.
  static int NewAlphabetSize(const std::vector<std::string> &cells);

  // Byte -> replacement; 0 drops the byte.
  static TTable BuildTranslation(const std::vector<std::string> &oldRow,
                                 const std::vector<std::string> &newCells);
  // Writes the translated source to the target, which is complete or absent.
  static bool TranslateFile(const std::string &source, const std::string &target, const TTable &table);

  // Every source in every alphabet, source by source and alphabet by
  // alphabet within each; `targetName(source index, alphabet index)` names
  // the output and `registerFile` is told every target, also a failed one.
  // Returns the error lines, empty when every file was written.
  static std::string WriteNewAlphabets(const std::vector<std::string> &sources,
                                       const std::vector<std::string> &oldRow,
                                       const std::vector<TRecAlphabet> &alphabets,
                                       const std::function<std::string(std::size_t, std::size_t)> &targetName,
                                       const std::function<void(const std::string &)> &registerFile);
};
