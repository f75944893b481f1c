// SPDX-License-Identifier: MIT
// Ten million values from every source, and the widest alphabet of the
// partition, finish in seconds and give what was asked for.
#include "generate/SequenceGenerator.h"

#include "core/Random.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::int64_t HugeLength = 1000000; // the sanitizer looks for faults, not scale
#else
constexpr std::int64_t HugeLength = 10000000;
#endif

// The bytes 33 to 255, the longest alphabet offered.
std::string printable() {
  std::string letters;
  for (int b = 33; b <= 255; ++b)
    letters += static_cast<char>(b);
  return letters;
}

class HugeGeneration : public ::testing::TestWithParam<int> {};

TEST_P(HugeGeneration, TenMillionValues) {
  TScriptedUserInterface ui;
  RandSeed(7);
  TSequenceGenerator generator(".");
  generator.Settings.Source = GetParam();
  generator.Settings.Length = std::to_string(HugeLength);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(generator.GenerateValues()) << ::testing::PrintToString(ui.Messages());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("source %d: %lld values in %.2f s\n", GetParam(), static_cast<long long>(HugeLength), seconds);
  EXPECT_EQ(static_cast<std::int64_t>(generator.values.size()), HugeLength);
  EXPECT_TRUE(std::isfinite(generator.values.back()));
  EXPECT_TRUE(ui.Events.empty());
}

INSTANTIATE_TEST_SUITE_P(EverySource, HugeGeneration,
                         ::testing::Values(smWhiteNoise, smExponentialNoise, smGaussianNoise, smLogisticMap,
                                           smHenonX, smHenonY, smLorenzX, smLorenzY, smLorenzZ, smSineWave,
                                           smBernoulli));

// 223 symbols under each partition: one line of as many letters as values,
// every letter from the alphabet; equal frequencies use all of them.
TEST(HugeGeneration, PartitionIntoTwoHundredTwentyThreeSymbols) {
  for (TPartitionMethod method : {TPartitionMethod::EqualFrequency, TPartitionMethod::EqualIntervals,
                                  TPartitionMethod::MultiplesOfRMS}) {
    TScriptedUserInterface ui;
    RandSeed(11);
    TSequenceGenerator generator(".");
    generator.Settings.Source = smGaussianNoise;
    generator.Settings.Output = TOutputMode::SymbolsInLine;
    generator.Settings.Length = "100000";
    generator.Settings.AlphabetSize = "223";
    generator.Settings.Alphabet = printable();
    generator.Settings.Partition = method;
    ASSERT_TRUE(generator.GenerateValues());
    ASSERT_TRUE(generator.PartitionValues(""));
    const std::string &line = generator.valueList.back();
    ASSERT_EQ(line.size(), 100000u);
    std::set<char> used(line.begin(), line.end());
    for (char c : used)
      EXPECT_GE(static_cast<unsigned char>(c), 33);
    EXPECT_LE(used.size(), 223u);
    if (method == TPartitionMethod::EqualFrequency) {
      EXPECT_EQ(used.size(), 223u);
    }
    EXPECT_TRUE(ui.Events.empty()) << ::testing::PrintToString(ui.Messages());
  }
}

} // namespace
