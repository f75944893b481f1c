// SPDX-License-Identifier: MIT
#include "analysis/SymbolStatistics.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Rows follow first appearance, not byte value or frequency: b leads because it opens the file,
// and its second occurrence at the end raises its count to 2 without adding a row.
TEST(SymbolStatistics, EveryByteInOrderOfFirstOccurrence) {
  TTempDir dir;
  const std::string file = dir.Write("s", "ba\r\n\xE9\tb");
  TSymbolStatistics statistics;
  ASSERT_TRUE(statistics.Run(file));
  const std::vector<std::pair<int, std::uint32_t>> expected = {{98, 2}, {97, 1},  {13, 1},
                                                               {10, 1}, {233, 1}, {9, 1}};
  ASSERT_EQ(statistics.Records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(statistics.Records[i].Symbol, expected[i].first);
    EXPECT_EQ(statistics.Records[i].Frequency, expected[i].second);
  }
  EXPECT_EQ(statistics.FileNames, file);
}

// The backslash is doubled so that a literal one cannot be mistaken for the start of an escape;
// other bytes outside printable ASCII become two uppercase hex digits.
TEST(SymbolStatistics, EscapedSymbols) {
  const std::vector<std::pair<std::uint8_t, std::string>> cases = {
      {'a', "a"},    {' ', " "},   {'~', "~"},     {'\\', "\\\\"}, {'\r', "\\r"}, {'\n', "\\n"},
      {'\t', "\\t"}, {0, "\\x00"}, {127, "\\x7F"}, {233, "\\xE9"}, {255, "\\xFF"}};
  for (const auto &[symbol, text] : cases)
    EXPECT_EQ(TSymbolStatistics::EscapedSymbol(symbol), text) << int(symbol);
}

} // namespace
