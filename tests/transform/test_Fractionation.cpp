// SPDX-License-Identifier: MIT
#include "transform/Fractionation.h"

#include "support/TempDir.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// Exercises the steps that cut pieces out of a sequence and write them to files. The first tests
// take each step alone: cutting by position, ending lines with CR LF, and reading numbers from
// grid cells. The last runs them together through WriteFractions in a temporary folder and
// compares the files, the registered names, the report and the failed target.
TEST(Fractionation, FractionText) {
  // Start counts from 1. A start below 1 is taken as 1 with the length unchanged, so -5 with
  // length 2 gives "ab", and a length past the end is cut there.
  struct {
    std::int64_t Start, Length;
    const char *Expected;
  } cases[] = {{1, 3, "abc"}, {4, 100, "defghij"}, {0, 2, "ab"}, {-5, 2, "ab"},
               {10, 1, "j"},  {11, 1, ""},         {3, 0, ""},   {3, -1, ""}};
  for (const auto &c : cases)
    EXPECT_EQ(TFractionation::FractionText("abcdefghij", c.Start, c.Length), c.Expected)
        << c.Start << "," << c.Length;
}

TEST(Fractionation, FileTextEndsEveryLineWithCrLf) {
  // CR LF counts as one break and a lone CR as another, so "\r\n\r" gives two. A NUL ends the
  // text, and the explicit length 5 keeps it inside the input string.
  struct {
    std::string Fraction, Expected;
  } cases[] = {{"", ""},
               {"ACGT", "ACGT\r\n"},
               {"AC\nGT", "AC\r\nGT\r\n"},
               {"AC\nGT\n", "AC\r\nGT\r\n"},
               {"AC\rGT\r\n", "AC\r\nGT\r\n"},
               {"\n\n", "\r\n\r\n"},
               {"\r\n\r", "\r\n\r\n"},
               {std::string("AC\0GT", 5), "AC\r\n"}};
  for (const auto &c : cases)
    EXPECT_EQ(TFractionation::FileText(c.Fraction), c.Expected);
}

TEST(Fractionation, CellNumbers) {
  // A dollar sign, after the optional sign, marks hexadecimal: "-$10" is -16.
  struct {
    const char *Text;
    bool Ok;
    std::int64_t Value;
  } cases[] = {{"100", true, 100},  {"-3", true, -3}, {" +7 ", true, 7}, {"$1F", true, 31},
               {"-$10", true, -16}, {"", false, 0},   {"1e3", false, 0}, {"$", false, 0},
               {"x$1", false, 0},   {"$G", false, 0}};
  for (const auto &c : cases) {
    std::int64_t value = 0;
    EXPECT_EQ(TFractionation::TryCellToInt(c.Text, value), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(value, c.Value) << c.Text;
    }
  }
}

TEST(Fractionation, WritesRowsUntilTheFirstFailure) {
  TTempDir dir;
  std::string text = "ACGT\nACGT";
  struct {
    std::vector<TFractionation::TRecFraction> Rows;
    bool Ok;
    std::size_t Written; // rows written before the run stopped
  } cases[] = {
      // A missing folder one level deep is created.
      {{{"1", "4", dir.File("new/w1")}, {"20", "5", dir.File("new/w2")}}, true, 2},
      // Two levels below a missing folder: the first row stops the run.
      {{{"1", "4", dir.File("gone/deeper/w1")}, {"1", "4", dir.File("w2")}}, false, 0},
      {{{"1", "4", dir.File("a1")}, {"x", "4", dir.File("a2")}, {"1", "4", dir.File("a3")}}, false, 1},
      {{{"1", "4", dir.File("b1")}, {"1", "", dir.File("b2")}}, false, 1},
  };
  for (const auto &c : cases) {
    std::vector<std::string> registered;
    std::string report, failed;
    bool ok = TFractionation::WriteFractions(
        text, c.Rows, [&](const std::string &t) { registered.push_back(t); }, report, failed);
    EXPECT_EQ(ok, c.Ok);
    ASSERT_EQ(registered.size(), c.Written);
    // The heading counts the rows asked for, not the files written: the third case says 3 but
    // lists one target.
    std::string expected = std::to_string(c.Rows.size()) + " sequence files created: \r\n\r\n";
    for (std::size_t k = 0; k < c.Written; ++k) {
      EXPECT_EQ(registered[k], c.Rows[k].Target);
      expected += c.Rows[k].Target + "\r\n";
    }
    EXPECT_EQ(report, expected);
    EXPECT_EQ(failed, c.Ok ? "" : c.Rows[c.Written].Target);
    // Rows after the failing one are not tried, so a3 must be absent although its own values are
    // valid.
    for (std::size_t k = c.Written; k < c.Rows.size(); ++k)
      EXPECT_FALSE(std::filesystem::exists(c.Rows[k].Target)) << c.Rows[k].Target;
  }
  EXPECT_EQ(TTempDir::Read(dir.File("new/w1")), "ACGT\r\n");
  // A start past the end writes an empty file.
  EXPECT_TRUE(std::filesystem::exists(dir.File("new/w2")));
  EXPECT_EQ(TTempDir::Read(dir.File("new/w2")), "");
  EXPECT_FALSE(std::filesystem::exists(dir.File("gone")));
}

} // namespace
