// SPDX-License-Identifier: MIT
#include "analysis/TreeBootstrap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A replicate is the original's length, made of whole blocks of the
// original (the last one cut), or the original itself when it is not
// longer than a block.
TEST(TreeBootstrap, ReplicatesAreBuiltFromBlocksOfTheOriginal) {
  std::string text;
  for (int i = 0; i < 1000; ++i)
    text += static_cast<char>('A' + (i * 7919 % 26));
  std::mt19937_64 random(1);
  const struct {
    std::size_t Length;
    std::uint32_t Block;
  } cases[] = {{1000, 50}, {1000, 1}, {999, 7}, {60, 60}, {40, 60}};
  for (const auto &c : cases) {
    const std::string original = text.substr(0, c.Length);
    const std::string sample = TTreeBootstrap::Resample(original, c.Block, random);
    ASSERT_EQ(sample.size(), original.size()) << c.Block;
    if (c.Block >= c.Length) {
      EXPECT_EQ(sample, original);
      continue;
    }
    for (std::size_t at = 0; at < sample.size(); at += c.Block)
      EXPECT_NE(original.find(sample.substr(at, c.Block)), std::string::npos) << at;
    EXPECT_NE(sample, original);
  }
  EXPECT_EQ(TTreeBootstrap::DefaultBlock(100), 50u);
  EXPECT_EQ(TTreeBootstrap::DefaultBlock(2501), 51u);
  EXPECT_EQ(TTreeBootstrap::DefaultBlock(10000), 100u);
}

// The replicates of a seed are the same however they are asked for, and
// differ from one replicate to the next.
TEST(TreeBootstrap, EachReplicateHasItsOwnDraws) {
  TTreeBootstrap bootstrap;
  bootstrap.Seed = 42;
  std::string text;
  for (int i = 0; i < 500; ++i)
    text += "ACGT"[(i * i + i / 3) % 4];
  bootstrap.Texts = {text, text.substr(100)};
  EXPECT_EQ(bootstrap.ReplicateTexts(3), bootstrap.ReplicateTexts(3));
  EXPECT_NE(bootstrap.ReplicateTexts(3), bootstrap.ReplicateTexts(4));
  bootstrap.Seed = 43;
  const std::vector<std::string> other = bootstrap.ReplicateTexts(3);
  bootstrap.Seed = 42;
  EXPECT_NE(other, bootstrap.ReplicateTexts(3));
}

} // namespace
