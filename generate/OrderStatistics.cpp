// SPDX-License-Identifier: MIT
#include "generate/OrderStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>

namespace {

// Selects places[first, last) within scratch[from, to), where they lie:
// the middle place first, then each side within the part it left, so the
// work is about n log(places) instead of n per place. The first split's two
// sides run at once when they are large.
void selectWithin(std::vector<double> &scratch, std::span<const std::size_t> places, std::size_t first,
                  std::size_t last, std::size_t from, std::size_t to, std::vector<double> &out, bool split) {
  if (first >= last)
    return;
  const std::size_t middle = first + (last - first) / 2;
  const std::size_t place = places[middle];
  std::nth_element(scratch.begin() + static_cast<long>(from), scratch.begin() + static_cast<long>(place),
                   scratch.begin() + static_cast<long>(to));
  out[middle] = scratch[place];
  if (split && to - from >= 1000000) {
    std::thread below([&] { selectWithin(scratch, places, first, middle, from, place, out, false); });
    selectWithin(scratch, places, middle + 1, last, place + 1, to, out, false);
    below.join();
    return;
  }
  selectWithin(scratch, places, first, middle, from, place, out, false);
  selectWithin(scratch, places, middle + 1, last, place + 1, to, out, false);
}

// A window of values around one place: those below it are only counted,
// those inside it are kept to select from.
struct TWindow {
  double Low = 0, High = 0;
  std::size_t Below = 0, AtLow = 0, AtHigh = 0;
  std::vector<double> Inside;
};

// The place's value from its window, or false when the sample misjudged it.
bool selectInWindow(TWindow &w, std::size_t place, double &value) {
  if (place < w.Below)
    return false;
  std::size_t k = place - w.Below;
  if (k < w.AtLow) {
    value = w.Low;
    return true;
  }
  k -= w.AtLow;
  if (k < w.Inside.size()) {
    std::nth_element(w.Inside.begin(), w.Inside.begin() + static_cast<long>(k), w.Inside.end());
    value = w.Inside[k];
    return true;
  }
  k -= w.Inside.size();
  if (k < w.AtHigh) {
    value = w.High;
    return true;
  }
  return false;
}

// Windows pay off for a few places; each value is compared with every one.
constexpr std::size_t maxWindows = 8;

// Counts the values below each window and gathers those inside it. The
// counts stay in locals without branches: where a value falls below a
// window is a coin toss for the branch predictor; falling inside is rare.
void gather(std::span<const double> values, std::vector<TWindow> &windows) {
  const std::size_t count = windows.size();
  double low[maxWindows], high[maxWindows];
  std::size_t below[maxWindows] = {};
  for (std::size_t i = 0; i < count; ++i) {
    low[i] = windows[i].Low;
    high[i] = windows[i].High;
  }
  for (double v : values)
    for (std::size_t i = 0; i < count; ++i) {
      below[i] += v < low[i];
      if (v >= low[i] && v <= high[i]) [[unlikely]] {
        if (v == low[i])
          ++windows[i].AtLow;
        else if (v == high[i])
          ++windows[i].AtHigh;
        else
          windows[i].Inside.push_back(v);
      }
    }
  for (std::size_t i = 0; i < count; ++i)
    windows[i].Below = below[i];
}

std::uint64_t splitMix(std::uint64_t &state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

} // namespace

std::vector<double> SelectOrderStatistics(std::span<const double> values, std::span<const std::size_t> places,
                                          std::size_t sampleSize) {
  const std::size_t n = values.size();
  std::vector<double> out(places.size());
  std::vector<bool> missed(places.size(), true);

  // The sample must be small beside the values to save work.
  if (!places.empty() && places.size() <= maxWindows && sampleSize >= 16 && n >= 4 * sampleSize) {
    // One value from each of sampleSize equal stretches, at a position
    // drawn from a fixed stream, so periodic data cannot fool the sample.
    std::vector<double> sample(sampleSize);
    std::uint64_t state = 0;
    for (std::size_t j = 0; j < sampleSize; ++j) {
      const std::size_t from = j * n / sampleSize, to = (j + 1) * n / sampleSize;
      sample[j] = values[from + splitMix(state) % (to - from)];
    }
    std::sort(sample.begin(), sample.end());
    // The sample's count below a place's value has a standard deviation of
    // at most sqrt(sampleSize) / 2; the window reaches six of them each way.
    const double radius = 3 * std::sqrt(static_cast<double>(sampleSize)) + 2;
    const double share = std::min(1.0, 2.5 * radius / static_cast<double>(sampleSize));
    std::vector<TWindow> windows(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
      const double expected =
          (static_cast<double>(places[i]) + 0.5) * static_cast<double>(sampleSize) / static_cast<double>(n);
      const double low = std::max(0.0, expected - radius);
      const double high = std::min(static_cast<double>(sampleSize - 1), expected + radius);
      windows[i].Low = sample[static_cast<std::size_t>(low)];
      windows[i].High = sample[static_cast<std::size_t>(high)];
      windows[i].Inside.reserve(static_cast<std::size_t>(share * static_cast<double>(n)));
    }
    // Each part of the values counts and gathers into windows of its own on
    // its own thread; the parts' windows are then added up in order.
    const std::size_t parts = std::min<std::size_t>(4, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::vector<TWindow>> partWindows(parts, windows);
    std::vector<std::thread> threads;
    for (std::size_t p = 1; p < parts; ++p)
      threads.emplace_back([&, p] {
        gather(values.subspan(n * p / parts, n * (p + 1) / parts - n * p / parts), partWindows[p]);
      });
    gather(values.first(n / parts), partWindows[0]);
    for (std::thread &thread : threads)
      thread.join();
    for (std::size_t i = 0; i < windows.size(); ++i)
      for (const std::vector<TWindow> &part : partWindows) {
        windows[i].Below += part[i].Below;
        windows[i].AtLow += part[i].AtLow;
        windows[i].AtHigh += part[i].AtHigh;
        windows[i].Inside.insert(windows[i].Inside.end(), part[i].Inside.begin(), part[i].Inside.end());
      }
    partWindows.clear();
    for (std::size_t i = 0; i < places.size(); ++i) {
      missed[i] = !selectInWindow(windows[i], places[i], out[i]);
      std::vector<double>().swap(windows[i].Inside);
    }
  }

  std::vector<std::size_t> rest;
  std::vector<std::size_t> where;
  for (std::size_t i = 0; i < places.size(); ++i)
    if (missed[i]) {
      rest.push_back(places[i]);
      where.push_back(i);
    }
  if (!rest.empty()) {
    std::vector<double> scratch(values.begin(), values.end());
    std::vector<double> found(rest.size());
    selectWithin(scratch, rest, 0, rest.size(), 0, n, found, true);
    for (std::size_t i = 0; i < rest.size(); ++i)
      out[where[i]] = found[i];
  }
  return out;
}
