// SPDX-License-Identifier: MIT
#include "core/SymbolString.h"

#include <gtest/gtest.h>

// Integer input sets its symbols one by one: the first one past a byte
// widens the string, and the symbols before it keep their values.
TEST(SymbolString, WidensWhereASymbolNeedsTwoBytesAndKeepsTheRest) {
  TSymbolString symbols;
  symbols.resize(4);
  symbols.Set(0, 7);
  symbols.Set(1, 255);
  EXPECT_FALSE(symbols.Wide());
  symbols.Set(2, 256);
  symbols.push_back(65535);
  ASSERT_TRUE(symbols.Wide());
  EXPECT_EQ(symbols.Values(), (std::vector<std::uint16_t>{7, 255, 256, 0, 65535}));
  symbols.clear();
  symbols.push_back(3);
  EXPECT_FALSE(symbols.Wide());
}

TEST(SymbolString, EqualStringsAreEqualWhateverTheirWidth) {
  TSymbolString narrow, wide;
  for (std::uint16_t s : {1, 2, 3})
    narrow.push_back(s);
  wide.push_back(300);
  wide.Set(0, 1);
  wide.push_back(2);
  wide.push_back(3);
  ASSERT_TRUE(wide.Wide());
  EXPECT_TRUE(narrow == wide);
  EXPECT_TRUE(wide == narrow);
  wide.push_back(4);
  EXPECT_FALSE(narrow == wide);
}
