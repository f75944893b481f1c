// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

// n random points in five dimensions, the same for the same n: the matrices
// of the tree and matrix window benchmarks are their distances.
class TRandomPoints {
public:
  explicit TRandomPoints(int n);
  // The Euclidean distance between points i and j.
  double Distance(int i, int j) const;

private:
  std::vector<double> FCoordinates;
};
