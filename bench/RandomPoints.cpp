// SPDX-License-Identifier: MIT
#include "RandomPoints.h"

#include <cmath>
#include <cstddef>
#include <random>

// Draws all coordinates into one flat array, five per point, from a generator seeded with n
// itself.
TRandomPoints::TRandomPoints(int n) : FCoordinates(static_cast<std::size_t>(n) * 5) {
  std::mt19937_64 random(static_cast<unsigned>(n));
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (double &x : FCoordinates)
    x = uniform(random);
}

double TRandomPoints::Distance(int i, int j) const {
  double sum = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    // For i = 0 and j = 2 this pairs elements 0 to 4 with 10 to 14.
    const double d =
        FCoordinates[static_cast<std::size_t>(j) * 5 + k] - FCoordinates[static_cast<std::size_t>(i) * 5 + k];
    sum += d * d;
  }
  return std::sqrt(sum);
}
