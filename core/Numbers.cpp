#include "core/Numbers.h"

#include "core/Text.h"

#include <QDateTime>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>

double LogBase(std::int32_t base, double x) {
  return static_cast<double>(std::log10(static_cast<long double>(x)) /
                             std::log10(static_cast<long double>(base)));
}

std::string FormatFloat(double value, const std::string &decimalSeparator) {
  if (std::isnan(value))
    return "NAN";
  if (std::isinf(value))
    return value < 0 ? "-INF" : "INF";
  if (value == 0.0)
    return "0";
  // Fifteen significant digits, rounded as printf's "%.14e" rounds them;
  // to_chars and plain buffers, since generated series format millions.
  char buffer[64];
  const bool negative = value < 0;
  char *end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                            std::chars_format::scientific, 14).ptr;  // d.ddddddddddddddde[+-]xx
  const char *e = static_cast<const char *>(std::memchr(buffer, 'e', static_cast<std::size_t>(end - buffer)));
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  char digits[15];
  digits[0] = buffer[0];
  std::memcpy(digits + 1, buffer + 2, 14);
  std::size_t count = 15;
  while (count > 1 && digits[count - 1] == '0')
    --count;

  std::string result;
  result.reserve(32);
  if (negative)
    result += '-';
  if (exponent >= -5 && exponent < 15) {
    if (exponent >= 0) {
      const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
      if (count <= intDigits) {
        result.append(digits, count);
        result.append(intDigits - count, '0');
      } else {
        result.append(digits, intDigits);
        result += decimalSeparator;
        result.append(digits + intDigits, count - intDigits);
      }
    } else {
      result += '0';
      result += decimalSeparator;
      result.append(static_cast<std::size_t>(-exponent - 1), '0');
      result.append(digits, count);
    }
  } else {
    result += digits[0];
    if (count > 1) {
      result += decimalSeparator;
      result.append(digits + 1, count - 1);
    }
    result += 'E';
    result += std::to_string(exponent);
  }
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

double RoundTo15Digits(double value) {
  double back = value;
  TryParseFloat(FormatFloat(value, "."), ".", back);
  return back;
}

bool TryStrToFloat(const std::string &text, double &value) {
  return TryParseFloat(text, DecimalSeparator(), value);
}

double StrToFloat(const std::string &text) {
  double value = 0;
  if (!TryStrToFloat(text, value))
    throw EConvertError("'" + text + "' is not a valid floating point value");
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
