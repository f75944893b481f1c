#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

// The byte values that are not symbols.
using TByteSet = std::bitset<256>;

// The three character-set presets, in the order the options dialog lists them.
enum class TCharacterSet { ControlExceptCrLf = 0, Control = 1, None = 2 };

const char *CharacterSetCaption(TCharacterSet set);
// The short names of the command line: "default", "control", "none".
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
  std::vector<std::uint16_t> Symbols;
  std::string FileNames;  // every file appended since Clear, CR LF between them
  std::uint32_t Count = 0;

  TSequence();

  std::uint16_t AddSymbol(std::uint8_t b);
  void Clear();
  bool AddFile(const std::string &fileName);
  bool AddFiles(const std::vector<std::string> &fileNames);
  bool LoadFromFile(const std::string &fileName);
  void LoadFromString(const std::string &text);
  std::string GetText() const;
  std::string GetAlphabet() const;
  void SetExcluded(const TByteSet &excluded);
  void SetDefaultExcluded();
  double Entropy() const;
  std::string RandomText() const;

private:
  // Alphabet index + 1 of each byte value, 0 when the byte has not been seen:
  // the same answer as a search of Alphabet, without the search.
  std::uint16_t IndexOf[256];
};
