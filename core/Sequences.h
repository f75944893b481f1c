// SPDX-License-Identifier: MIT
#pragma once

#include "core/Failure.h"
#include "core/SymbolString.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

// The byte values that are not symbols, and whether lines that begin with
// ">" or ";" are skipped whole (the header and comment lines of FASTA files).
struct TByteSet : std::bitset<256> {
  bool SkipHeaderLines = false;

  TByteSet() = default;
  TByteSet(const std::bitset<256> &bytes) : std::bitset<256>(bytes) {}
  bool operator==(const TByteSet &other) const {
    return SkipHeaderLines == other.SkipHeaderLines &&
           static_cast<const std::bitset<256> &>(*this) == static_cast<const std::bitset<256> &>(other);
  }
};

// The character sets, in the order the options dialog lists them: three
// presets of excluded bytes, then FASTA files read as their sequence letters.
enum class TCharacterSet { ControlExceptCrLf = 0, Control = 1, None = 2, Fasta = 3 };

const char *CharacterSetCaption(TCharacterSet set);
// The short names of the command line: "default", "control", "none", "fasta".
bool CharacterSetFromName(const std::string &name, TCharacterSet &set);
TByteSet ExcludedBytes(TCharacterSet set);

// One symbol sequence: every byte of its files that is not excluded, stored as
// an index into the alphabet of distinct bytes in order of first appearance.
class TSequence {
public:
  std::vector<std::uint8_t> Alphabet;
  std::vector<std::uint32_t> Counts;
  // Up to 256 distinct byte values, so wider than a byte.
  std::uint16_t AlphabetSize = 0;
  TByteSet Excluded;
  TSymbolString Symbols; // one byte a symbol for all input from files
  std::string FileNames; // every file appended since Clear, CR LF between them
  std::uint32_t Count = 0;
  TOutcome Failure; // the last AddFile's, its message the program's text

  TSequence();

  std::uint16_t AddSymbol(std::uint8_t b);
  void Clear();
  // Appends the file's symbols, keeping any failure in Failure for the
  // caller to show. False when the file was refused (see
  // SequenceFileWasRefused); after an input error the symbols read so far
  // stay, the name is appended and the result is true.
  bool AddFile(const std::string &fileName);
  // The same, giving the failure (its message the program's text) instead.
  TOutcome ReadFile(const std::string &fileName);
  // Failure is then the last file's.
  bool AddFiles(const std::vector<std::string> &fileNames);
  // Clear, then AddFile.
  bool LoadFromFile(const std::string &fileName);
  // Appends the bytes as a file with this content would be appended: the
  // excluded bytes dropped, FASTA header lines skipped. False, with nothing
  // added, when the sequence would pass 4294967295 symbols.
  bool AddText(const std::string &bytes);
  void LoadFromString(const std::string &text);
  std::string GetText() const;
  std::string GetAlphabet() const;
  void SetExcluded(const TByteSet &excluded);
  void SetDefaultExcluded();
  double Entropy() const;
  std::string RandomText() const;

private:
  void appendFileName(const std::string &fileName);
  // Where the reading of a FASTA file stands between two blocks.
  struct TFastaState {
    bool LineStart = true;
    bool InHeader = false;
  };
  // One block of a file: the bytes that are symbols, appended.
  void addBlock(const std::uint8_t *block, std::size_t size, TFastaState &state);
  // The same for a FASTA file: its header lines are left out, and the
  // rest goes on to addBytes.
  void addFastaBlock(const std::uint8_t *block, std::size_t size, TFastaState &state);
  // Bytes of no header line: those that are symbols, appended.
  void addBytes(const std::uint8_t *block, std::size_t size);

  // Alphabet index + 1 of each byte value, 0 when the byte has not been seen:
  // the same answer as a search of Alphabet, without the search.
  std::uint16_t IndexOf[256];
};

// The program's text for a sequence file that cannot be read (errno `error`).
std::string SequenceReadMessage(const std::string &fileName, int error);
// Whether a failure of ReadFile refused the file (missing, a folder, a
// device or pipe, out of memory), leaving the sequence as it was.
bool SequenceFileWasRefused(const TFailure &failure);
