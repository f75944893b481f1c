// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>
#include <vector>

// The values that would stand at the given places (0-based, increasing, each
// below values.size()) if the values were sorted. Values must not be NaN.
//
// For a few places in many values, a sorted sample of sampleSize values
// narrows each place to a window of values; one pass counts the values below
// each window and gathers those inside it, and the place is selected within
// its window. A window the sample misjudged (or a sample too small to help)
// falls back to selecting over a copy of all values, so the result never
// depends on the sample.
std::vector<double> SelectOrderStatistics(std::span<const double> values, std::span<const std::size_t> places,
                                          std::size_t sampleSize = 32768);
