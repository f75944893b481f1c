// SPDX-License-Identifier: MIT
#pragma once

#include "core/Failure.h"

#include "generate/GenerateSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TProgress;

// Makes a numeric series from one of eleven sources, as text lines, and cuts
// it into the symbols of an alphabet. The draws come from the process-wide
// generator of core/Random.h, which is never seeded here.
class TSequenceGenerator {
public:
  // Reals are written and read back with `decimalSeparator`.
  explicit TSequenceGenerator(std::string decimalSeparator);
  void SetDecimalSeparator(std::string decimalSeparator);

  TRecGenerateSettings Settings;
  // The generated numbers, each kept as its text reads back (15 significant
  // digits), so that the partition sees what a file of numbers holds.
  std::vector<double> values;
  // The output lines made by PartitionValues; empty before, when Text()
  // writes the numbers.
  std::vector<std::string> valueList;
  std::int64_t sequenceLength = 0;
  std::string alphabet;
  int alphabetSize = 0;
  // Receives the partition's status texts (panel 1 and 2) and the position
  // in values while a source draws them and Text writes them; may be null.
  TProgress *Progress = nullptr;

  // Why the last GenerateValues failed: the source's own text ("ERROR in
  // White algorithm"), with ": not enough memory" when memory ran out. The
  // caller shows it.
  TOutcome Failure;
  // Empties values and valueList, reads the length and runs the chosen source; false
  // after a failure, which Failure tells. The length must be >= 2.
  bool GenerateValues();

  // Each appends sequenceLength values; on failure it sets Failure and
  // returns false, keeping the values appended so far (none when memory ran
  // out).
  bool GenerateValuesWhiteNoise();
  bool GenerateValuesExponential();
  bool GenerateValuesGaussian();
  bool GenerateValuesLogistic();
  bool GenerateValuesHenon(char coordinate);
  bool GenerateValuesLorenz(char coordinate);
  bool GenerateValuesSineWave();
  bool GenerateValuesBernoulli();

  // Makes the output lines from the numbers (from the lines of valueList
  // when a caller has put numbers there as text); `separator` follows every
  // letter ("\r\n" or empty). False only when those lines do not read as
  // numbers, there is no number, or the alphabet is shorter than its size.
  bool PartitionValues(const std::string &separator);

  // Ascending, in O(N log N), with the percentage in status panel 2.
  void sortValues(std::vector<double> &values);

  // The numbers as lines of text, as a file of numbers holds them.
  std::vector<std::string> NumberLines() const;
  // The lines of the file: the output lines, else the numbers.
  std::vector<std::string> Lines() const { return valueList.empty() ? NumberLines() : valueList; }

  // The file content: every line (the output lines, else the numbers)
  // followed by CR LF.
  std::string Text() const;

private:
  std::string FDecimalSeparator;

  std::string number(double value) const;
  // A source's body under guarded(), then every value kept to 15
  // significant digits, as its text reads back.
  bool source(const char *message, const std::function<void()> &body);
  void add(double value);
  void roundValues();
  void status(int panel, const std::string &text);
};
