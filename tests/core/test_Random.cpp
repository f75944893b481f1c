// SPDX-License-Identifier: MIT
#include "core/Random.h"

#include <gtest/gtest.h>

#include <vector>

// Reseeding with the same number must bring back the same 100 sums of a Random() fraction and a
// RandomIndex(7) index, all from 0 to below 7, and RandomizeOnce must leave a seeded generator
// alone.
TEST(Random, SeedMakesRunsReproducibleAndDrawsStayInRange) {
  auto draw = [] {
    std::vector<double> values;
    for (int i = 0; i < 100; ++i)
      values.push_back(Random() + RandomIndex(7));
    return values;
  };
  RandSeed(42);
  std::vector<double> first = draw();
  RandSeed(42);
  EXPECT_EQ(draw(), first);
  for (double v : first) {
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 7.0);
  }
  RandomizeOnce(); // already seeded: the generator runs on
  RandSeed(42);
  RandomizeOnce();
  EXPECT_EQ(draw(), first);
}
