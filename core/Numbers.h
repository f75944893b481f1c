// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>

// Numbers and dates as the program writes and reads them.

// log10(x) / log10(base), in extended precision.
double LogBase(std::int32_t base, double x);

// Reals in the general format: at most 15 significant digits, the shortest
// text, fixed notation for 0.00001 <= |v| < 1E15, otherwise mantissa, "E" and
// exponent ("1.22464679914735E-16", "1E15").
std::string FormatFloat(double value, const std::string &decimalSeparator);
// The same text written to `out`, which has room for FormatFloatSize bytes
// and the separator; its length. For texts made by the million.
constexpr std::size_t FormatFloatSize = 24;
std::size_t FormatFloatTo(double value, const std::string &decimalSeparator, char *out);
// With the decimal separator of the user's locale.
std::string FloatToStr(double value);
// With ".", whatever the locale: for files meant for other programs.
std::string FloatToStrC(double value);

// What the program reports when a text is not a number.
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Reads a real written with the given decimal separator (blanks around it are
// allowed, nothing else).
bool TryParseFloat(const std::string &text, const std::string &decimalSeparator, double &value);
// `value` as its general-format text reads back: kept to 15 significant digits.
double RoundTo15Digits(double value);

// A real written with `decimalSeparator` or with ".": the reading of the
// matrix window and the tree, which meet numbers written under either.
bool TryParseNumber(const std::string &text, const std::string &decimalSeparator, double &value);
// The same with the locale's separator; StrToNumber throws as StrToFloat.
bool TryStrToNumber(const std::string &text, double &value);
double StrToNumber(const std::string &text);

// With the locale's separator.
bool TryStrToFloat(const std::string &text, double &value);
// Throws EConvertError "'text' is not a valid floating point value".
double StrToFloat(const std::string &text);
bool TryStrToInt(const std::string &text, std::int64_t &value);
// Throws EConvertError "'text' is not a valid integer value".
std::int64_t StrToInt(const std::string &text);

// The locale's decimal separator.
std::string DecimalSeparator();
// Date and time in the locale's short date and long time format.
std::string DateTimeToStr(std::time_t time);
