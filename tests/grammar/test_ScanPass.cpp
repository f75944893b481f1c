// SPDX-License-Identifier: MIT
#include "grammar/ScanPass.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The counts of a list: in a run of equal symbols every second pair counts.
std::vector<std::uint32_t> countsOf(const std::vector<std::uint8_t> &list) {
  std::vector<std::uint32_t> counts(257 * 256, 0);
  bool skip = false;
  for (std::size_t x = 0; x + 1 < list.size(); ++x) {
    const std::uint32_t a = list[x], b = list[x + 1];
    const bool counted = a != b || !skip;
    skip = a == b && counted;
    counts[a * 256 + b] += counted;
  }
  return counts;
}

struct TPassCase {
  const char *name;
  std::size_t length;
  std::uint32_t alphabet;
  // Pairs of the pass, as symbol pairs that share no symbol.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
};

class ScanPassCases : public testing::TestWithParam<TPassCase> {};

// Both builds of the pass leave the same list, and counts equal to those
// counted afresh from it: lengths around the vector blocks, dense and sparse
// occurrences, runs of a pair of equal symbols, the occurrence at the end.
TEST_P(ScanPassCases, BothBuildsLeaveTheSameListWithItsCounts) {
  const TPassCase &c = GetParam();
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    std::mt19937_64 random(seed);
    std::vector<std::uint8_t> list(c.length);
    for (std::uint8_t &s : list)
      s = static_cast<std::uint8_t>(random() % c.alphabet);
    TScanPass pass;
    for (const auto &[a, b] : c.pairs) {
      pass.Firsts[pass.Pairs] = a;
      pass.Seconds[pass.Pairs] = b;
      pass.Rules[pass.Pairs] = c.alphabet + pass.Pairs;
      ++pass.Pairs;
    }
    std::vector<std::uint8_t> wide = list, base = list;
    std::vector<std::uint32_t> wideCounts = countsOf(list), baseCounts = wideCounts;
    bool wideLast = false, baseLast = false;
    wide.resize(RewriteScanPass(pass, wide.data(), wide.size(), wideCounts.data(), wideLast));
    base.resize(RewriteScanPassBaseline(pass, base.data(), base.size(), baseCounts.data(), baseLast));
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_EQ(wide, base);
    ASSERT_EQ(wideLast, baseLast);
    const std::vector<std::uint32_t> fresh = countsOf(base);
    // Row 256 holds the pairs of no node, which no recount has.
    for (std::size_t k = 0; k < 256 * 256; ++k) {
      ASSERT_EQ(baseCounts[k], fresh[k]) << "pair " << k / 256 << "," << k % 256;
      ASSERT_EQ(wideCounts[k], fresh[k]) << "pair " << k / 256 << "," << k % 256;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, ScanPassCases,
                         testing::Values(TPassCase{"Shortest", 3, 2, {{0, 1}}},
                                         TPassCase{"OneBlockOfSse", 33, 4, {{0, 1}}},
                                         TPassCase{"AroundAnAvxBlock", 66, 4, {{2, 3}}},
                                         TPassCase{"SeveralBlocks", 200, 4, {{0, 0}}},
                                         TPassCase{"DenseRunsOfEqualSymbols", 5000, 2, {{1, 1}}},
                                         TPassCase{"FourPairs", 100000, 12, {{0, 1}, {2, 2}, {4, 5}, {6, 7}}},
                                         TPassCase{"SparsePairs", 100000, 200, {{10, 20}, {30, 30}}}),
                         [](const testing::TestParamInfo<TPassCase> &info) {
                           return std::string(info.param.name);
                         });

} // namespace
