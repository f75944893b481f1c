// SPDX-License-Identifier: MIT
#include "core/Numbers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks the conversions between doubles and text, together with logarithms, integer reading,
// dates and the rounding to 15 digits. Small tables pin exact texts and refusals, while the large
// runs compare against a second route: printf for the formatting, and formatting then reading back
// for the rounding. Their generators have fixed seeds, so a failure repeats. The default locale is
// shared by the whole process, so the fixtures that change it set it back in TearDown.
TEST(Globals, LogBase) {
  EXPECT_DOUBLE_EQ(LogBase(2, 0.25), -2.0);
  EXPECT_DOUBLE_EQ(LogBase(4, 0.5), -0.5);
  EXPECT_DOUBLE_EQ(LogBase(10, 1000.0), 3.0);
}

// At most 15 significant digits are kept and trailing zeros dropped. Decimal exponents from -5 to
// 14 give fixed notation, so 0.00001 stays as it is while 0.000001 becomes "1E-6", and
// 999999999999999 stays while 1e15 becomes "1E15". The exponent has neither a plus sign nor
// padding.
TEST(Globals, FormatFloatGeneralFormat) {
  struct Case {
    double value;
    const char *text;
  } cases[] = {
      {0.0, "0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {100.0, "100"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {std::sin(2 * M_PI * 2 / 4), "1.22464679914735E-16"},
      {1e15, "1E15"},
      {999999999999999.0, "999999999999999"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0.00001, "0.00001"},
      {0.0000123, "0.0000123"},
      {0.000001, "1E-6"},
      {-1e-7, "-1E-7"},
      {1.5e300, "1.5E300"},
      {0.221875, "0.221875"},
      {0.125333233564304, "0.125333233564304"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FloatToStrC(c.value), c.text) << c.text;
}

// The general format against printf's correctly rounded "%.14e", laid out
// by the rules above: random bit patterns over the whole range (subnormals
// included), short decimals, and the edges of the fixed notation.
TEST(Globals, FormatFloatAgreesWithPrintf) {
  auto printfGeneral = [](double v) {
    char b[64];
    // The sign is taken off so that the positions are fixed: the first digit at 0, the point at 1,
    // fourteen digits from 2, the "e" at 16 and the signed exponent from 17.
    std::snprintf(b, sizeof b, "%.14e", std::fabs(v));
    std::string digits = std::string(1, b[0]) + std::string(b + 2, 14);
    const int exponent = std::atoi(b + 17);
    // Drops trailing zeros but keeps at least one digit: 100 gives fifteen digits that shrink to
    // "1".
    digits.erase(std::max<std::size_t>(1, digits.find_last_not_of('0') + 1));
    std::string s = v < 0 ? "-" : "";
    // The number of whole digits is the exponent plus one. For 1234.5 the digits are "12345" and
    // the exponent 3, so the point goes after four digits; for 100 the single digit "1" is filled
    // up with two zeros.
    if (exponent >= 0 && exponent < 15) {
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      s += digits.size() <= whole ? digits + std::string(whole - digits.size(), '0')
                                  : digits.substr(0, whole) + "." + digits.substr(whole);
    } else if (exponent < 0 && exponent >= -5) {
      // For 0.0000123 the exponent is -5, which puts four zeros between the point and "123".
      s += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
      s += digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + "E" +
           std::to_string(exponent);
    }
    return s;
  };
  std::mt19937_64 random(15);
  // Edges where rounding decides the notation: 999999999999999.4 rounds down and stays fixed,
  // while 999999999999999.6 rounds up to "1E15". The smallest and largest doubles are here too.
  std::vector<double> values = {1e15, 999999999999999.0, 999999999999999.4, 999999999999999.6, 1e-5,
                                0.0000099999999999999, 9.999999999999995e-6, 0.1 + 0.2, 5e-324,
                                2.2250738585072014e-308, 2.225073858507201e-308, 1.7976931348623157e308};
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = random();
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    // Infinities and NaN have no digits to lay out, and they do turn up among random bit patterns.
    if (std::isfinite(v) && v != 0)
      values.push_back(v);
  }
  std::uniform_int_distribution<std::int64_t> counts(-99999999, 99999999);
  std::uniform_int_distribution<int> powers(-12, 12);
  for (int i = 0; i < 200000; ++i)
    values.push_back(static_cast<double>(counts(random)) * std::pow(10.0, powers(random)));
  for (double v : values) {
    // The drawn counts can include 0, so zeros are left out here as well; the table above covers
    // zero.
    if (v != 0) {
      // Stops at the first mismatch and shows the value in hexadecimal, which gives its exact
      // bits.
      ASSERT_EQ(FloatToStrC(v), printfGeneral(v)) << std::hexfloat << v;
    }
  }
}

class GermanLocale : public ::testing::Test {
protected:
  // Only Qt's default locale changes here; the C library's locale is left alone.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(GermanLocale, NumbersUseTheCommaBothWays) {
  EXPECT_EQ(DecimalSeparator(), ",");
  EXPECT_EQ(FloatToStr(0.5), "0,5");
  EXPECT_EQ(FloatToStr(std::sin(2 * M_PI * 2 / 4)), "1,22464679914735E-16");
  EXPECT_EQ(FloatToStr(42), "42");
  EXPECT_DOUBLE_EQ(StrToFloat("0,5"), 0.5);
  // The text holds 15 digits, so reading it back gives the rounded number and not 2.0 / 3.0
  // itself.
  EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(2.0 / 3.0)), 0.666666666666667);
  double value = 0;
  // StrToFloat's family takes the locale's separator alone, so the dot is refused here, whereas
  // FloatToStrC writes a dot under any locale.
  EXPECT_FALSE(TryStrToFloat("0.5", value));
  EXPECT_EQ(FloatToStrC(0.5), "0.5");
}

// The number reader of the matrix window and the tree: "." always, and the
// locale's separator as well. Locales missing here are skipped.
class NumberReader : public ::testing::TestWithParam<const char *> {
protected:
  void SetUp() override {
    // Copied into a string because a later setlocale call may overwrite the text returned. It is
    // saved before the skip below, since TearDown runs for a skipped test too.
    FSaved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, GetParam()))
      GTEST_SKIP() << GetParam() << " is not installed";
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
  }
  void TearDown() override {
    std::setlocale(LC_ALL, FSaved.c_str());
    QLocale::setDefault(QLocale::c());
  }
  std::string FSaved;
};

TEST_P(NumberReader, ReadsTheLocaleSeparatorAndTheDot) {
  // Asked after SetUp has switched the locale, so the same table serves both: "0,095" is a number
  // under the German locale and none under "C".
  const bool comma = DecimalSeparator() == ",";
  const struct {
    const char *Text;
    bool Number; // under a comma locale; under "." a comma is no number
    double Value;
  } cases[] = {{"0.095", true, 0.095}, {"0,095", comma, 0.095}, {" -2,5E-3 ", comma, -0.0025},
               {"1.5e2", true, 150},   {"42", true, 42},        {",5", comma, 0.5},
               {"1,5.5", false, 0},    {"1.234,5", false, 0},   {"", false, 0},
               {"abc", false, 0},      {"1,", comma, 1}};
  for (const auto &c : cases) {
    // No case has this value, so a reader that reports success without storing a number is
    // noticed.
    double value = -99;
    EXPECT_EQ(TryStrToNumber(c.Text, value), c.Number) << c.Text;
    if (c.Number) {
      EXPECT_DOUBLE_EQ(value, c.Value) << c.Text;
      EXPECT_DOUBLE_EQ(StrToNumber(c.Text), c.Value) << c.Text;
    } else {
      EXPECT_THROW(StrToNumber(c.Text), EConvertError) << c.Text;
    }
  }
  // What the program writes reads back; other number texts keep the locale alone.
  EXPECT_DOUBLE_EQ(StrToNumber(FloatToStr(2.0 / 3.0)), 0.666666666666667);
  double value = 0;
  // Sets the two readers apart: "0.5" passes TryStrToNumber under both locales, but TryStrToFloat
  // only where the separator is the dot.
  EXPECT_EQ(TryStrToFloat("0.5", value), !comma);
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberReader, ::testing::Values("C", "de_DE.UTF-8"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                           // Test names may not hold the dot and dash of "de_DE.UTF-8", so the
                           // name is chosen by the index.
                           return std::string(info.index == 0 ? "C" : "de_DE");
                         });

TEST(Globals, StrToFloatAndStrToInt) {
  // Blanks around a number are allowed, but the whole text must be used up, so "1.5x" and the
  // unfinished "1e" fail. "1e999" is beyond the range of a double and is refused instead of
  // becoming infinity.
  struct Case {
    const char *text;
    bool ok;
    double value;
  } cases[] = {{"1.5", true, 1.5},       {" -2 ", true, -2}, {"+3", true, 3},   {"1E15", true, 1e15},
               {"1.5e-3", true, 0.0015}, {".5", true, 0.5},  {"", false, 0},    {"abc", false, 0},
               {"1.5x", false, 0},       {"1,5", false, 0},  {"inf", false, 0}, {"1e", false, 0},
               {"1e999", false, 0}};
  for (const Case &c : cases) {
    double value = -99;
    EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
  EXPECT_THROW(StrToFloat("abc"), EConvertError);
  try {
    StrToFloat("x1");
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "'x1' is not a valid floating point value");
  }
  EXPECT_EQ(StrToInt(" 42 "), 42);
  EXPECT_EQ(StrToInt("-7"), -7);
  EXPECT_THROW(StrToInt("4.2"), EConvertError);
  // Twenty digits exceed even 64 bits; the reader must throw and not wrap around.
  EXPECT_THROW(StrToInt("99999999999999999999"), EConvertError);
}

TEST(Globals, DateTimeToStrUsesTheLocale) {
  // The wording depends on locale and time zone, so only a text that is present and lacks "UTC" is
  // required.
  std::string text = DateTimeToStr(0);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find("UTC"), std::string::npos);
}

} // namespace

// The rounding of new tree distances against the text it stands for: the
// 15-digit general-format text read back. Random bit patterns over the whole
// range, numbers of few bits (exact half-way cases), decimal boundaries and
// means of short decimals as the tree methods make them.
TEST(Globals, RoundTo15DigitsEqualsReadingBackTheText) {
  auto viaText = [](double v) {
    // Starts as v for texts that cannot be read back. The largest double rounds up to
    // 1.79769313486232E308, which is out of range; if the reader refuses it and leaves the
    // variable alone, v itself is expected.
    double back = v;
    TryParseFloat(FormatFloat(v, "."), ".", back);
    return back;
  };
  std::vector<double> values = {0.0,
                                -0.0,
                                1e-300,
                                5e-324,
                                1.7976931348623157e308,
                                1e15,
                                1e14,
                                999999999999999.5,
                                99999999999999.95,
                                0.1 + 0.2,
                                1e22,
                                1e23,
                                123456789012345.5,
                                123456789012344.5,
                                1e-8,
                                9.999999999999999e-9};
  std::mt19937_64 random(20261224);
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t bits = random();
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v))
      values.push_back(v);
    // Integers and halves of up to 53 bits, scaled by powers of ten.
    const double whole = static_cast<double>(random() >> (11 + random() % 40));
    // The shift leaves between 14 and 53 random bits, half the numbers may gain 0.5, and the
    // powers of ten run from -20 to 19.
    values.push_back((whole + 0.5 * (random() % 2)) * std::pow(10.0, static_cast<int>(random() % 40) - 20));
    // Scaling by a power of two changes no digits of the binary number, so ties between two
    // 15-digit decimals stay exact.
    values.push_back(std::ldexp(whole + 0.5, -static_cast<int>(random() % 60)));
    // Means of three-decimal distances, as UPGMA and WPGMA form them.
    const double a = (random() % 100000) / 1000.0, b = (random() % 100000) / 1000.0;
    values.push_back((a + b) / 2);
    // A mean weighted by group sizes 3 and 7, next to the plain mean above.
    values.push_back((3 * a + 7 * b) / 10);
    values.push_back((a + b - 0.095) / 2);
  }
  // Steps through the powers of ten with the nearest double on either side, where the count of
  // leading digits changes. The lowest exponents give zero, which is a valid input too.
  for (int e = -330; e <= 308; ++e) {
    const double p = std::pow(10.0, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL)});
  }
  int wrong = 0;
  for (double v : values) {
    const double expected = viaText(v);
    const double got = RoundTo15Digits(v);
    // Compares bits, because == would take -0.0 and 0.0 as equal. The counter rises on each
    // mismatch, but only the first ten are printed, so a broad failure stays readable and the
    // total is still checked below.
    if (std::memcmp(&expected, &got, sizeof got) != 0 && ++wrong <= 10)
      ADD_FAILURE() << std::setprecision(17) << v << " gives " << got << ", the text " << expected;
  }
  EXPECT_EQ(wrong, 0);
}
