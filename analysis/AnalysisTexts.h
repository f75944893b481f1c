// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// How the analyses write their texts: the program title line, the date and
// time of a report and the decimal separator of reals. The window uses the
// user's locale, quorvant-cli ".".
struct TRecAnalysisTexts {
  std::string Title = "Quorvant 2.1 (Build 0.97)";
  std::string DateText; // empty: the current date and time
  std::string DecimalSeparator = ".";
};
