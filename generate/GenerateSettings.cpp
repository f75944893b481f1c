// SPDX-License-Identifier: MIT
#include "generate/GenerateSettings.h"

#include "core/Globals.h"

#include <algorithm>
#include <map>

// Turns typed settings into decisions: which fields count, whether their texts are acceptable, and
// which alphabets and file names go with them. InputError asks ControlState first, so the text of
// a field not in use is not parsed there. The alphabet functions share one caption,
// PrintableChoice, as the marker for a set that is built on demand. Name lookups write their
// output argument only on success. For example, Numbers with smBernoulli turns on the length and
// Bernoulli fields but leaves alphabet size, partition and alphabet off.
TRecControlState ControlState(TOutputMode output, int source) {
  TRecControlState state{};
  bool symbols = output == TOutputMode::SymbolsPerLine || output == TOutputMode::SymbolsInLine;
  bool generating = output != TOutputMode::Empty;
  state.Source = generating;
  state.Sequence = generating;
  state.Length = generating;
  state.AlphabetSize = symbols;
  state.Partition = symbols;
  state.Alphabet = symbols;
  state.BernoulliFields = generating && source == smBernoulli;
  state.LogisticField = generating && source == smLogisticMap;
  state.SineField = generating && source == smSineWave;
  return state;
}

std::int64_t ReadWholeNumber(const std::string &text) { return StrToInt(text); }

double ReadReal(const std::string &text, const std::string &decimalSeparator) {
  double value = 0;
  // TryParseFloat reports failure by its result; throwing here leaves InputError's returned text
  // free for range errors.
  if (!TryParseFloat(text, decimalSeparator, value))
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}

std::string InputError(const TRecGenerateSettings &settings, const std::string &decimalSeparator) {
  TRecControlState state = ControlState(settings.Output, settings.Source);
  // The && stops early for Empty output, so even a length of "abc" raises nothing there.
  if (state.Length && ReadWholeNumber(settings.Length) < 2)
    return "Sequence Length < 2";
  if (state.AlphabetSize) {
    std::int64_t size = ReadWholeNumber(settings.AlphabetSize);
    if (size < 2)
      return "Alphabet Size < 2";
    // 223 is 255 - 33 + 1, the length of PrintableAlphabet, so an accepted size always has at
    // least one alphabet that can hold it.
    if (size > 223)
      return "Alphabet Size > 223";
  }
  if (state.LogisticField) {
    double r = ReadReal(settings.LogisticR, decimalSeparator);
    // For x in [0, 1], x * (1 - x) peaks at 0.25, so r up to 4 keeps the logistic map within [0,
    // 1].
    if (r <= 0)
      return "Logistic R <= 0";
    if (r > 4)
      return "Logistic R > 4";
  }
  if (state.BernoulliFields) {
    // Zero trials are allowed and make every generated value 0.
    if (ReadWholeNumber(settings.BernoulliN) < 0)
      return "Bernoulli n < 0";
    double p = ReadReal(settings.BernoulliP, decimalSeparator);
    if (p <= 0)
      return "Bernoulli p <= 0";
    if (p >= 1)
      return "Bernoulli p >= 1";
  }
  return {};
}

const std::vector<std::string> &AlphabetList() {
  // Order matters: AlphabetChoices compares each entry with the last one kept, and an empty name
  // resolves to the first choice offered.
  static const std::vector<std::string> list = {
      "01",
      "012",
      "ACGT",
      "0123456789",
      "0123456789ABCDEF",
      "GADPSCNEKVQTMLIRHFYW",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"};
  return list;
}

const std::string PrintableChoice = "All printable ascii characters";

std::string PrintableAlphabet() {
  std::string letters;
  // The counter is an int because an 8-bit one could never exceed 255 and the loop would not end.
  for (int b = 33; b <= 255; ++b)
    letters += static_cast<char>(b);
  return letters;
}

std::vector<std::string> AlphabetChoices(std::int64_t size) {
  // A size below 1 becomes 0; every zero-length prefix then compares equal, leaving
  // PrintableChoice as the sole choice.
  std::size_t a = size > 0 ? static_cast<std::size_t>(size) : 0;
  std::vector<std::string> choices;
  std::string last;
  // For size 2 this keeps "01", skips "012" for its equal prefix, then keeps "ACGT" and
  // "0123456789", whose "01" now differs from "AC".
  for (const std::string &entry : AlphabetList()) {
    // Only the choice just before is compared, so an alphabet may come back.
    if (entry.size() >= a && entry.compare(0, a, last, 0, a) != 0) {
      choices.push_back(entry);
      last = entry;
    }
  }
  // Appended unconditionally, so the list is never empty and front() in AlphabetChoiceFromName is
  // valid even for sizes above 62.
  choices.push_back(PrintableChoice);
  return choices;
}

std::string AlphabetOfChoice(const std::string &choice) {
  return choice == PrintableChoice ? PrintableAlphabet() : choice;
}

std::string DefaultFileName(int source) {
  // Indexed by source code, so the order must match TSourceMode.
  static const char *const names[] = {"WhiteNoise", "ExponentialNoise", "GaussianNoise", "LogisticMap",
                                      "HenonX",     "HenonY",           "LorenzX",       "LorenzY",
                                      "LorenzZ",    "SineWave",         "Bernoulli"};
  // The range check also stops smNone, which is -1, from indexing before the array.
  if (source < smWhiteNoise || source > smBernoulli)
    return {};
  return std::string(names[source]) + ".txt";
}

bool SourceFromName(const std::string &name, int &source) {
  static const std::map<std::string, int> sources = {
      {"white", smWhiteNoise},       {"exponential", smExponentialNoise},
      {"gaussian", smGaussianNoise}, {"logistic", smLogisticMap},
      {"henon-x", smHenonX},         {"henon-y", smHenonY},
      {"lorenz-x", smLorenzX},       {"lorenz-y", smLorenzY},
      {"lorenz-z", smLorenzZ},       {"sine", smSineWave},
      {"bernoulli", smBernoulli}};
  const auto found = sources.find(name);
  if (found == sources.end())
    return false;
  source = found->second;
  return true;
}

bool OutputModeFromName(const std::string &name, TOutputMode &mode) {
  static const std::map<std::string, TOutputMode> modes = {{"numbers", TOutputMode::Numbers},
                                                           {"symbols-lines", TOutputMode::SymbolsPerLine},
                                                           {"symbols-line", TOutputMode::SymbolsInLine}};
  const auto found = modes.find(name);
  if (found == modes.end())
    return false;
  mode = found->second;
  return true;
}

bool PartitionFromName(const std::string &name, TPartitionMethod &method) {
  static const std::map<std::string, TPartitionMethod> methods = {
      {"frequency", TPartitionMethod::EqualFrequency},
      {"intervals", TPartitionMethod::EqualIntervals},
      {"rms", TPartitionMethod::MultiplesOfRMS}};
  const auto found = methods.find(name);
  if (found == methods.end())
    return false;
  method = found->second;
  return true;
}

std::string AlphabetChoiceFromName(const std::string &name, std::int64_t size, std::string &choice) {
  if (name.empty()) {
    choice = AlphabetChoices(size).front();
    return {};
  }
  if (name == "printable") {
    choice = PrintableChoice;
    return {};
  }
  const std::vector<std::string> &list = AlphabetList();
  if (std::find(list.begin(), list.end(), name) == list.end())
    return "unknown alphabet " + name;
  // The length is cast to signed because an unsigned comparison would turn a negative size into a
  // huge one.
  if (static_cast<std::int64_t>(name.size()) < size)
    return "alphabet " + name + " has fewer than " + std::to_string(size) + " letters";
  choice = name;
  return {};
}
