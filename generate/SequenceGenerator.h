#pragma once

#include "core/Failure.h"

#include "generate/GenerateSettings.h"

#include <cstdint>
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
  // The generated numbers, then the output lines.
  std::vector<std::string> valueList;
  std::int64_t sequenceLength = 0;
  std::string alphabet;
  int alphabetSize = 0;
  // Receives the sort's status texts (panel 1 and 2); may be null.
  TProgress *Progress = nullptr;

  // Why the last GenerateValues failed: the source's own text ("ERROR in
  // White algorithm"), with ": not enough memory" when memory ran out. The
  // caller shows it.
  TOutcome Failure;
  // Empties valueList, reads the length and runs the chosen source; false
  // after a failure, which Failure tells. The length must be >= 2.
  bool GenerateValues();

  // Each appends sequenceLength lines; on failure it sets Failure and
  // returns false, keeping the lines appended so far (none when memory ran
  // out).
  bool GenerateValuesWhiteNoise();
  bool GenerateValuesExponential();
  bool GenerateValuesGaussian();
  bool GenerateValuesLogistic();
  bool GenerateValuesHenon(char coordinate);
  bool GenerateValuesLorenz(char coordinate);
  bool GenerateValuesSineWave();
  bool GenerateValuesBernoulli();

  // Replaces the number lines with the output lines; `separator` follows
  // every letter ("\r\n" or empty). False only when valueList does not read
  // back as numbers or the alphabet is shorter than its size.
  bool PartitionValues(const std::string &separator);
  // Ascending, in O(N log N), with the percentage in status panel 2.
  void sortValues(std::vector<double> &values);

  // The file content: every line followed by CR LF.
  std::string Text() const;

private:
  std::string FDecimalSeparator;

  std::string number(double value) const;
  void status(int panel, const std::string &text);
};
