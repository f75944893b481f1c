// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the Generate dialog and `quorvant-cli generate` ask for, as the texts
// the user typed: numbers are read only when a generation starts, so a text
// that is not a number fails where the user expects it.

enum class TOutputMode { Numbers, SymbolsPerLine, SymbolsInLine, Empty };
enum class TPartitionMethod { EqualFrequency, EqualIntervals, MultiplesOfRMS };

// Source codes, in the order the sources are dispatched.
enum TSourceMode : int {
  smNone = -1,
  smWhiteNoise = 0,
  smExponentialNoise = 1,
  smGaussianNoise = 2,
  smLogisticMap = 3,
  smHenonX = 4,
  smHenonY = 5,
  smLorenzX = 6,
  smLorenzY = 7,
  smLorenzZ = 8,
  smSineWave = 9,
  smBernoulli = 10
};

struct TRecGenerateSettings {
  TOutputMode Output = TOutputMode::Numbers;
  int Source = smWhiteNoise;
  std::string Length = "100";
  std::string AlphabetSize = "2";
  std::string BernoulliN = "1";
  std::string BernoulliP = ".5";
  std::string LogisticR = "4";
  std::string SineT = "50";
  // The chosen entry of the alphabet list; the partition uses its first
  // AlphabetSize characters.
  std::string Alphabet = "01";
  TPartitionMethod Partition = TPartitionMethod::EqualFrequency;
  bool DebugMode = false;
};

// Which controls of the dialog are in use for an output mode and a source.
struct TRecControlState {
  bool Source, Sequence, Length, AlphabetSize, Partition, Alphabet;
  bool BernoulliFields, LogisticField, SineField;
};
TRecControlState ControlState(TOutputMode output, int source);

// Checks the fields in use, in the dialog's order; returns the message of the
// first that fails, or an empty text. A text that is not a number throws
// EConvertError. `decimalSeparator` is the one reals are written with.
std::string InputError(const TRecGenerateSettings &settings, const std::string &decimalSeparator);

// The built-in alphabets, in the order they are offered.
const std::vector<std::string> &AlphabetList();
// The caption of the last choice, which stands for the 223 byte values 33 to 255.
extern const std::string PrintableChoice;
std::string PrintableAlphabet();
// The choices offered for an alphabet size: each built-in alphabet long
// enough whose first `size` letters differ from those of the choice before it,
// then PrintableChoice.
std::vector<std::string> AlphabetChoices(std::int64_t size);
// The letters a choice stands for.
std::string AlphabetOfChoice(const std::string &choice);

// The names of quorvant-cli generate and the Python package: sources
// "white", "exponential", "gaussian", "logistic", "henon-x", "henon-y",
// "lorenz-x", "lorenz-y", "lorenz-z", "sine", "bernoulli"; output modes
// "numbers", "symbols-lines", "symbols-line"; partitions "frequency",
// "intervals", "rms". False for any other name.
bool SourceFromName(const std::string &name, int &source);
bool OutputModeFromName(const std::string &name, TOutputMode &mode);
bool PartitionFromName(const std::string &name, TPartitionMethod &method);
// The alphabet choice of a name for `size` symbols: empty for the first
// choice offered, "printable", or an entry of AlphabetList() with at least
// `size` letters. Returns the error text, empty when `choice` is set.
std::string AlphabetChoiceFromName(const std::string &name, std::int64_t size, std::string &choice);

// "WhiteNoise.txt" and so on; empty for an unknown source.
std::string DefaultFileName(int source);

// Reads a whole number / a real as the dialog does, throwing EConvertError
// with the program's conversion texts.
std::int64_t ReadWholeNumber(const std::string &text);
double ReadReal(const std::string &text, const std::string &decimalSeparator);
