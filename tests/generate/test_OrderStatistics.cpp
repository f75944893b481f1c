// SPDX-License-Identifier: MIT
#include "generate/OrderStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

// Shapes that fool a sample: ties at and around the places (the middle place
// of two halves is the first of the upper half), a period that
// matches the sample's stretches, sorted and reversed runs. A sample of 64
// makes the windows narrow, so misjudged windows and their fallback run too.
TEST(OrderStatistics, EveryShapeGivesTheSortedValuesAtThePlaces) {
  const std::size_t n = 20000;
  std::mt19937_64 random(5);
  const struct {
    const char *Name;
    std::function<double(std::size_t)> Value;
  } shapes[] = {
      {"gaussian", [&](std::size_t) { return std::normal_distribution<double>()(random); }},
      {"all equal", [](std::size_t) { return 2.5; }},
      {"two halves", [](std::size_t k) { return static_cast<double>(k % 2); }},
      {"three values", [](std::size_t k) { return static_cast<double>(k * 7919 % 3); }},
      {"few values", [&](std::size_t) { return static_cast<double>(random() % 5); }},
      {"period of the stretches", [](std::size_t k) { return std::sin(static_cast<double>(k % 312)); }},
      {"ascending", [](std::size_t k) { return static_cast<double>(k); }},
      {"descending", [](std::size_t k) { return -static_cast<double>(k); }},
      {"one outlier", [](std::size_t k) { return k == 17 ? 1e300 : 1.0 / static_cast<double>(k + 1); }},
  };
  const std::vector<std::vector<std::size_t>> placeSets = {
      {n / 2}, {n / 4, n / 2, 3 * n / 4}, {0, 1, n - 2, n - 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
  for (const auto &shape : shapes) {
    std::vector<double> values(n);
    for (std::size_t k = 0; k < n; ++k)
      values[k] = shape.Value(k);
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    for (const std::vector<std::size_t> &places : placeSets)
      for (std::size_t sampleSize : {std::size_t{64}, std::size_t{1024}, std::size_t{32768}}) {
        const std::vector<double> found = SelectOrderStatistics(values, places, sampleSize);
        ASSERT_EQ(found.size(), places.size());
        for (std::size_t i = 0; i < places.size(); ++i)
          EXPECT_EQ(found[i], sorted[places[i]])
              << shape.Name << ", place " << places[i] << ", sample " << sampleSize;
      }
  }
}

} // namespace
