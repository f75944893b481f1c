// SPDX-License-Identifier: MIT
#include "core/Numbers.h"

#include "core/Text.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

double LogBase(std::int32_t base, double x) {
  return static_cast<double>(std::log10(static_cast<long double>(x)) /
                             std::log10(static_cast<long double>(base)));
}

std::size_t FormatFloatTo(double value, const std::string &decimalSeparator, char *out) {
  char *to = out;
  auto put = [&to](const char *from, std::size_t count) {
    std::memcpy(to, from, count);
    to += count;
  };
  auto fill = [&to](std::size_t count, char c) {
    std::memset(to, c, count);
    to += count;
  };
  if (std::isnan(value)) {
    put("NAN", 3);
    return 3;
  }
  if (std::isinf(value)) {
    value < 0 ? put("-INF", 4) : put("INF", 3);
    return static_cast<std::size_t>(to - out);
  }
  if (value == 0.0) {
    *to = '0';
    return 1;
  }
  // Fifteen significant digits, rounded as printf's "%.14e" rounds them;
  // to_chars and plain buffers, since generated series and big matrices
  // format millions.
  char buffer[64];
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);
  char digits[15];
  std::size_t count = 0;
  // The shortest text that reads back, when it has at most 15 digits, is
  // those digits: a normal double lies within half a unit of its last bit
  // of it, closer than any other 15-digit decimal can be.
  char *end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific).ptr;
  const char *e = std::find(buffer, end, 'e');
  const std::size_t shortest = e - buffer > 1 ? static_cast<std::size_t>(e - buffer) - 1 : 1;
  if (shortest > 15 || magnitude < std::numeric_limits<double>::min()) {
    end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14)
              .ptr; // d.ddddddddddddddde[+-]xx
    e = std::find(buffer, end, 'e');
  }
  digits[count++] = buffer[0];
  for (const char *d = buffer + 2; d < e; ++d)
    digits[count++] = *d;
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  while (count > 1 && digits[count - 1] == '0')
    --count;

  if (negative)
    *to++ = '-';
  const std::size_t separator = decimalSeparator.size();
  if (exponent >= -5 && exponent < 15) {
    if (exponent >= 0) {
      const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
      if (count <= intDigits) {
        put(digits, count);
        fill(intDigits - count, '0');
      } else {
        put(digits, intDigits);
        put(decimalSeparator.data(), separator);
        put(digits + intDigits, count - intDigits);
      }
    } else {
      *to++ = '0';
      put(decimalSeparator.data(), separator);
      fill(static_cast<std::size_t>(-exponent - 1), '0');
      put(digits, count);
    }
  } else {
    *to++ = digits[0];
    if (count > 1) {
      put(decimalSeparator.data(), separator);
      put(digits + 1, count - 1);
    }
    *to++ = 'E';
    to = std::to_chars(to, to + 8, exponent).ptr;
  }
  return static_cast<std::size_t>(to - out);
}

std::string FormatFloat(double value, const std::string &decimalSeparator) {
  char buffer[FormatFloatSize + 16];
  if (decimalSeparator.size() <= 16)
    return std::string(buffer, FormatFloatTo(value, decimalSeparator, buffer));
  std::string result(FormatFloatSize + decimalSeparator.size(), '\0');
  result.resize(FormatFloatTo(value, decimalSeparator, result.data()));
  return result;
}

std::string DecimalSeparator() { return QLocale().decimalPoint().toStdString(); }

std::string FloatToStr(double value) { return FormatFloat(value, DecimalSeparator()); }

std::string FloatToStrC(double value) { return FormatFloat(value, "."); }

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool TryParseFloat(const std::string &text, const std::string &decimalSeparator, double &value) {
  std::string s = TrimBlanks(text);
  // Rewrite into the plain form that from_chars reads, checking the shape.
  std::string plain;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-')
      plain += '-';
    ++i;
  }
  std::size_t mantissaDigits = 0;
  while (i < s.size() && isDigit(s[i])) {
    plain += s[i++];
    ++mantissaDigits;
  }
  if (!decimalSeparator.empty() && s.compare(i, decimalSeparator.size(), decimalSeparator) == 0) {
    plain += '.';
    i += decimalSeparator.size();
    while (i < s.size() && isDigit(s[i])) {
      plain += s[i++];
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0)
    return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
      plain += s[i++];
    std::size_t exponentDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
      plain += s[i++];
      ++exponentDigits;
    }
    if (exponentDigits == 0)
      return false;
  }
  if (i != s.size())
    return false;
  double parsed = 0;
  auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

namespace {

// The powers of ten that doubles hold exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The sign of v * 10^s - t (s >= 0) or v / 10^-s - t (s < 0), exactly: one
// fused operation rounds once, and rounding keeps the sign.
int scaledSign(double v, int s, double t) {
  const double power = exactPowersOfTen[s < 0 ? -s : s];
  const double difference = s >= 0 ? std::fma(v, power, -t) : std::fma(-t, power, v);
  return (difference > 0) - (difference < 0);
}

} // namespace

double RoundTo15Digits(double value) {
  // Exact decimal rounding for the usual range: the digits d of |value| *
  // 10^s decided by exact sign tests, then d / 10^s rounded once, which is
  // what reading the 15-digit text gives. Elsewhere the text round trip.
  auto viaText = [value] {
    double back = value;
    TryParseFloat(FormatFloat(value, "."), ".", back);
    return back;
  };
  const double magnitude = std::fabs(value);
  if (value == 0.0 || !std::isfinite(value))
    return viaText();
  std::uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int binaryExponent = static_cast<int>(bits >> 52) - 1023; // magnitude in [2^e, 2^(e+1)) when normal
  // floor(e log10 2), by the integer identity that holds for |e| < 1650, is
  // the decimal exponent or one below it.
  int s = 14 - ((binaryExponent * 78913) >> 18);
  auto scaled = [&](int by) {
    const double power = exactPowersOfTen[by < 0 ? -by : by];
    return by >= 0 ? magnitude * power : magnitude / power;
  };
  if (s < -22 || s > 22)
    return viaText();
  // One rounding puts the estimate within 1/16 of the exact product (below
  // 10^16 its spacing is at most 1/8), so only estimates that close to a
  // decision need the exact test.
  double estimate = scaled(s);
  if (estimate >= 1e15 - 1 && (estimate >= 1e15 + 1 || scaledSign(magnitude, s, 1e15) >= 0)) {
    if (--s < -22)
      return viaText();
    estimate = scaled(s);
  }
  const double power = exactPowersOfTen[s < 0 ? -s : s];
  // The nearest integer is the whole part or the next; ties go to the even one.
  const std::int64_t whole = static_cast<std::int64_t>(estimate);
  const double below = static_cast<double>(whole);
  const double fraction = estimate - below;
  int half = fraction < 0.436 ? -1 : fraction > 0.564 ? 1 : 0;
  if (half == 0)
    half = scaledSign(magnitude, s, below + 0.5);
  const double digits = half > 0 || (half == 0 && (whole & 1) != 0) ? below + 1 : below;
  const double rounded = s >= 0 ? digits / power : digits * power;
  return value < 0 ? -rounded : rounded;
}

bool TryParseNumber(const std::string &text, const std::string &decimalSeparator, double &value) {
  return TryParseFloat(text, decimalSeparator, value) ||
         (decimalSeparator != "." && TryParseFloat(text, ".", value));
}

bool TryStrToNumber(const std::string &text, double &value) {
  return TryParseNumber(text, DecimalSeparator(), value);
}

bool TryStrToFloat(const std::string &text, double &value) {
  return TryParseFloat(text, DecimalSeparator(), value);
}

namespace {

EConvertError notAFloat(const std::string &text) {
  return EConvertError("'" + text + "' is not a valid floating point value");
}

} // namespace

double StrToNumber(const std::string &text) {
  double value = 0;
  if (!TryStrToNumber(text, value))
    throw notAFloat(text);
  return value;
}

double StrToFloat(const std::string &text) {
  double value = 0;
  if (!TryStrToFloat(text, value))
    throw notAFloat(text);
  return value;
}

bool TryStrToInt(const std::string &text, std::int64_t &value) {
  std::string s = TrimBlanks(text);
  const char *begin = s.data();
  if (!s.empty() && s[0] == '+')
    ++begin;
  if (begin == s.data() + s.size() || *begin == '+')
    return false;
  std::int64_t parsed = 0;
  auto [end, error] = std::from_chars(begin, s.data() + s.size(), parsed);
  if (error != std::errc() || end != s.data() + s.size())
    return false;
  value = parsed;
  return true;
}

std::int64_t StrToInt(const std::string &text) {
  std::int64_t value = 0;
  if (!TryStrToInt(text, value))
    throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

std::string DateTimeToStr(std::time_t time) {
  QLocale locale;
  QDateTime moment = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(time));
  // The long time format of Qt names the time zone; the program's texts do not.
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  timeFormat.remove(QLatin1Char('t'));
  timeFormat = timeFormat.trimmed();
  return (locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
          locale.toString(moment.time(), timeFormat))
      .toStdString();
}
