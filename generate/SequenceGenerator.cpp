// SPDX-License-Identifier: MIT
#include "generate/SequenceGenerator.h"

#include "core/Globals.h"
#include "core/Progress.h"
#include "core/Random.h"
#include "generate/OrderStatistics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <numbers>
#include <thread>

namespace {

// Arithmetic does not trap, so every new state and value is checked; one
// that is not finite ends the source like an exception would.
struct TNotFinite {};

// Returns a finite value unchanged, so it can wrap an expression in place. In a recurrence one
// infinity or NaN would spread into the later states; throwing stops at the first.
double checkedFinite(double value) {
  if (!std::isfinite(value))
    throw TNotFinite{};
  return value;
}

// Runs a source's whole body under one guard: any failure gives the source's
// message and false; exhausted memory says so after it, once the values made
// so far are given back (the message itself needs memory).
bool guarded(const char *message, std::vector<double> &values, TOutcome &failure,
             const std::function<void()> &body) {
  try {
    body();
    return true;
  } catch (const std::bad_alloc &) {
    // Swapping with an empty vector releases the buffer, whereas clear() would keep its capacity.
    std::vector<double>().swap(values);
    failure = FailureOf(0, std::string(message) + ": not enough memory");
    return false;
  } catch (...) {
    // TNotFinite and conversion errors thrown inside the body both end here. Unlike the memory
    // case, the values made so far are kept.
    failure = FailureOf(0, message);
    return false;
  }
}

// i * (n - 1) / a rounded to the nearest whole number, a half to the even one.
std::size_t boundIndex(std::size_t i, std::size_t n, std::size_t a) {
  // Whole-number arithmetic keeps the ties exact. With n = 100 and a = 4, i = 1 gives 24 remainder
  // 3, so 25; i = 2 gives 49 remainder 2, a tie that goes to the even 50; i = 3 gives 74. i = 0
  // and i = a land exactly on 0 and n - 1. n must be at least 1, or n - 1 wraps around.
  std::size_t num = i * (n - 1);
  std::size_t q = num / a, r = num % a;
  if (2 * r > a || (2 * r == a && q % 2 == 1))
    ++q;
  return q;
}

// Runs body(from, to) over [0, n) split into a few parts on their own
// threads, for work where each item stands alone.
void inParts(std::size_t n, const std::function<void(std::size_t, std::size_t)> &body) {
  // hardware_concurrency may return 0, hence the lower limit of 1. Small inputs stay on the
  // calling thread, where starting others would cost more than it saves.
  const std::size_t parts =
      n < 100000 ? 1 : std::min<std::size_t>(4, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  // Each part ends at the index where the next begins, so rounding leaves no gap or overlap:
  // 100003 items in 4 parts split at 25000, 50001 and 75002. The body must not throw, since an
  // exception leaving a thread ends the program.
  for (std::size_t part = 1; part < parts; ++part)
    threads.emplace_back(body, n * part / parts, n * (part + 1) / parts);
  body(0, n / parts);
  for (std::thread &thread : threads)
    thread.join();
}

} // namespace

TSequenceGenerator::TSequenceGenerator(std::string decimalSeparator)
    : FDecimalSeparator(std::move(decimalSeparator)) {}

// Lines already in valueList keep the separator they were written with, while PartitionValues
// parses them with the current one, so set this before making or loading lines.
void TSequenceGenerator::SetDecimalSeparator(std::string decimalSeparator) {
  FDecimalSeparator = std::move(decimalSeparator);
}

std::string TSequenceGenerator::number(double value) const { return FormatFloat(value, FDecimalSeparator); }

void TSequenceGenerator::add(double value) {
  // May throw std::bad_alloc while growing, which the guard around the source's body catches. The
  // mask below lets a report through at 65536 values, 131072 and so on.
  values.push_back(value);
  // Often enough for a progress line, rarely enough to cost nothing.
  if (Progress && (values.size() & 0xFFFF) == 0)
    Progress->Position(static_cast<std::int64_t>(values.size()), sequenceLength);
}

// Rounding waits until the body has ended, so the recurrent sources iterate on full-precision
// states. It also covers the values kept after a failure; after exhausted memory there are none
// left to round.
bool TSequenceGenerator::source(const char *message, const std::function<void()> &body) {
  const bool ok = guarded(message, values, Failure, body);
  roundValues();
  return ok;
}

void TSequenceGenerator::roundValues() {
  inParts(values.size(), [this](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k)
      values[k] = RoundTo15Digits(values[k]);
  });
}

void TSequenceGenerator::status(int panel, const std::string &text) {
  if (Progress)
    Progress->Status(panel, text);
}

// Fills values and leaves valueList empty, the state in which Text writes plain numbers and
// PartitionValues works on values directly. A source that fails leaves its reason in Failure; an
// unknown source code returns false with Failure unset.
bool TSequenceGenerator::GenerateValues() {
  values.clear();
  valueList.clear();
  Failure.reset();
  // Read outside any guard, so a text that is not a number reaches the caller as an exception,
  // after the previous results have been cleared.
  sequenceLength = ReadWholeNumber(Settings.Length);
  // Room for every value at once where it fits; else the source runs out
  // of memory under its guard, which says so in the source's words.
  if (sequenceLength > 0) {
    try {
      values.reserve(static_cast<std::size_t>(sequenceLength));
    } catch (const std::bad_alloc &) {
    }
  }
  switch (Settings.Source) {
  case smWhiteNoise: return GenerateValuesWhiteNoise();
  case smExponentialNoise: return GenerateValuesExponential();
  case smGaussianNoise: return GenerateValuesGaussian();
  case smLogisticMap: return GenerateValuesLogistic();
  // The Henon and Lorenz sources compute their whole system and record one coordinate, picked by
  // this letter.
  case smHenonX: return GenerateValuesHenon('X');
  case smHenonY: return GenerateValuesHenon('Y');
  case smLorenzX: return GenerateValuesLorenz('X');
  case smLorenzY: return GenerateValuesLorenz('Y');
  case smLorenzZ: return GenerateValuesLorenz('Z');
  case smSineWave: return GenerateValuesSineWave();
  case smBernoulli: return GenerateValuesBernoulli();
  default: return false;
  }
}

bool TSequenceGenerator::GenerateValuesWhiteNoise() {
  return source("ERROR in White algorithm", [this] {
    for (std::int64_t k = 0; k < sequenceLength; ++k)
      add(checkedFinite(Random()));
  });
}

bool TSequenceGenerator::GenerateValuesExponential() {
  // Inverts the exponential distribution function with mean 1: a draw of 0.5 gives -ln(0.5), about
  // 0.693. Taking 1 - Random() turns a draw of 0 into 0 instead of the logarithm of 0.
  return source("ERROR in Exponential algorithm", [this] {
    for (std::int64_t k = 0; k < sequenceLength; ++k)
      add(checkedFinite(-std::log(1 - Random())));
  });
}

bool TSequenceGenerator::GenerateValuesGaussian() {
  return source("ERROR in Gaussian algorithm", [this] {
    // Marsaglia's polar method makes two independent normal values per accepted pair. One is added
    // at once and the other waits in spare for the next k; with an odd length the last spare is
    // dropped.
    const double mean = 0, deviation = 1;
    bool spareReady = false;
    double spare = 0;
    for (std::int64_t k = 0; k < sequenceLength; ++k) {
      if (spareReady) {
        add(checkedFinite(deviation * spare + mean));
        spareReady = false;
        continue;
      }
      double w1, w2, s;
      // Redraws until the point lies inside the unit circle, which about 79 % of uniform points in
      // the square do. Excluding s = 0 avoids log(0) and a division by zero. For w1 = w2 = 0.5, s
      // is 0.5 and f about 1.665, so both values are about 0.83.
      do {
        w1 = 2 * Random() - 1;
        w2 = 2 * Random() - 1;
        s = w1 * w1 + w2 * w2;
      } while (s <= 0 || s >= 1);
      double f = std::sqrt(-2 * std::log(s) / s);
      // Stored without mean and deviation, which are applied when the spare is used.
      spare = checkedFinite(w1 * f);
      add(checkedFinite(deviation * w2 * f + mean));
      spareReady = true;
    }
  });
}

bool TSequenceGenerator::GenerateValuesBernoulli() {
  return source("ERROR in Bernoulli algorithm", [this] {
    // Parsed inside the guarded body, so a bad text becomes this source's Failure instead of an
    // exception for the caller.
    std::int64_t n = ReadWholeNumber(Settings.BernoulliN);
    double p = ReadReal(Settings.BernoulliP, FDecimalSeparator);
    for (std::int64_t k = 0; k < sequenceLength; ++k) {
      // Each value counts the successes in n trials and so lies between 0 and n; n = 1 gives a
      // sequence of zeros and ones. The work grows with the length times n.
      std::int64_t successes = 0;
      for (std::int64_t j = 0; j < n; ++j)
        if (Random() < p)
          ++successes;
      add(static_cast<double>(successes));
    }
  });
}

bool TSequenceGenerator::GenerateValuesLogistic() {
  return source("ERROR in Logistic Map algorithm", [this] {
    double r = ReadReal(Settings.LogisticR, FDecimalSeparator);
    double x = Random();
    for (std::int64_t k = 0; k < sequenceLength; ++k) {
      // The state is advanced before it is added, so the random start itself is not recorded. With
      // r = 4, a start of 0.3 gives 0.84 and then 0.5376.
      x = checkedFinite(r * x * (1 - x));
      add(x);
    }
  });
}

bool TSequenceGenerator::GenerateValuesHenon(char coordinate) {
  return source("ERROR in Henon algorithm", [this, coordinate] {
    const double a = 1.4, b = 0.3;
    double x = 2 * Random() - 1;
    double y = 2 * Random() - 1;
    for (std::int64_t k = 0; k < sequenceLength; ++k) {
      // Recorded before the step, so the random start is the first value.
      add(coordinate == 'X' ? x : y);
      // Must be computed before y is overwritten. Here y holds the previous x unscaled and b is
      // applied on use, so the Y sequence is the X sequence one step late. From x = 0.5, y = 0.2
      // the next x is 1 - 0.35 + 0.06 = 0.71 and the next y is 0.5.
      double xNew = checkedFinite(1 - a * x * x + b * y);
      y = x;
      x = xNew;
    }
  });
}

bool TSequenceGenerator::GenerateValuesLorenz(char coordinate) {
  return source("ERROR in Lorenz algorithm", [this, coordinate] {
    const double dt = 0.01, sigma = 10, rho = 28, beta = 8.0 / 3.0;
    double x = 60 * Random() - 30;
    double y = 80 * Random() - 40;
    double z = 50 * Random();
    for (std::int64_t k = 0; k < sequenceLength; ++k) {
      add(coordinate == 'X' ? x : coordinate == 'Y' ? y : z);
      // One forward Euler step of length dt. All three new coordinates come from the old ones, so
      // none may be assigned before the last is computed. From (1, 2, 20) the step gives x = 1.1,
      // y = 2.06 and z of about 19.487.
      double xNew = checkedFinite(x + dt * sigma * (y - x));
      double yNew = checkedFinite(y + dt * (x * (rho - z) - y));
      double zNew = checkedFinite(z + dt * (x * y - beta * z));
      x = xNew;
      y = yNew;
      z = zNew;
    }
  });
}

bool TSequenceGenerator::GenerateValuesSineWave() {
  return source("ERROR in SineWave algorithm", [this] {
    double period = ReadReal(Settings.SineT, FDecimalSeparator);
    // Checked before the loop, so a zero period fails even when no values are asked for.
    if (period == 0)
      throw TNotFinite{};
    // The period is counted in values and k starts at 1, so a period of 4 gives about 1, 0, -1, 0.
    for (std::int64_t k = 1; k <= sequenceLength; ++k)
      add(checkedFinite(std::sin(2 * std::numbers::pi * static_cast<double>(k) / period)));
  });
}

void TSequenceGenerator::sortValues(std::vector<double> &values) {
  const std::size_t n = values.size();
  status(1, "Sorting " + std::to_string(n) + " numbers...");
  status(2, "0 %");
  // Sorted in runs that are then merged pairwise; the percentage is the share
  // of the estimated comparisons done, refreshed before each piece of work.
  const std::size_t runs = n >= 65536 ? 64 : 1;
  // Rounded up so that at most 64 runs cover everything: 100000 numbers give runs of 1563 and a
  // last one of 1531.
  const std::size_t runLength = (n + runs - 1) / std::max<std::size_t>(runs, 1);
  std::vector<std::size_t> starts;
  for (std::size_t s = 0; s < n; s += runLength)
    starts.push_back(s);
  // The closing n lets run r always be read as starts[r] up to starts[r + 1], the last run
  // included.
  starts.push_back(n);

  auto cost = [](std::size_t length) {
    return length < 2 ? 0.0 : static_cast<double>(length) * std::log2(static_cast<double>(length));
  };
  double total = 0;
  for (std::size_t r = 0; r + 1 < starts.size(); ++r)
    total += cost(starts[r + 1] - starts[r]);
  // Counts the doublings needed to join all runs; 64 runs take 6 levels, each moving about n
  // numbers.
  for (std::size_t width = 1; width + 1 < starts.size(); width *= 2)
    total += static_cast<double>(n); // one merge level
  double done = 0;
  long shown = 0;
  // Shows the share finished so far and only then adds the coming work, so the percentage does not
  // run ahead of the sorting.
  auto step = [&](double work) {
    if (total > 0) {
      long percent = std::lround(100 * done / total);
      if (percent != shown) {
        status(2, std::to_string(percent) + " %");
        shown = percent;
      }
    }
    done += work;
  };

  for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
    step(cost(starts[r + 1] - starts[r]));
    std::sort(values.begin() + static_cast<long>(starts[r]),
              values.begin() + static_cast<long>(starts[r + 1]));
  }
  // Each pass halves the number of runs, and a run without a partner is carried over unmerged.
  // Starts of 0, 4, 8, 10 become 0, 8, 10 and then 0, 10, where the loop ends.
  while (starts.size() > 2) {
    std::vector<std::size_t> merged;
    for (std::size_t r = 0; r + 1 < starts.size(); r += 2) {
      merged.push_back(starts[r]);
      if (r + 2 < starts.size()) {
        step(static_cast<double>(starts[r + 2] - starts[r]));
        std::inplace_merge(values.begin() + static_cast<long>(starts[r]),
                           values.begin() + static_cast<long>(starts[r + 1]),
                           values.begin() + static_cast<long>(starts[r + 2]));
      }
    }
    merged.push_back(n);
    starts = std::move(merged);
  }
  status(2, "");
  status(1, "");
}

std::vector<std::string> TSequenceGenerator::NumberLines() const {
  std::vector<std::string> lines;
  lines.reserve(values.size());
  for (double v : values)
    lines.push_back(number(v));
  return lines;
}

bool TSequenceGenerator::PartitionValues(const std::string &separator) {
  std::int64_t size = ReadWholeNumber(Settings.AlphabetSize);
  std::string letters = AlphabetOfChoice(Settings.Alphabet);
  // Returns before any member changes, so a size that does not fit the alphabet leaves the earlier
  // sequence as it was.
  if (size < 1 || static_cast<std::size_t>(size) > letters.size())
    return false;
  alphabetSize = static_cast<int>(size);
  alphabet = letters.substr(0, static_cast<std::size_t>(size));

  // Lines take precedence over values and are parsed back into them. After a successful partition
  // valueList holds symbols, so partitioning again first needs new numbers.
  if (!valueList.empty()) {
    values.assign(valueList.size(), 0.0);
    for (std::size_t k = 0; k < valueList.size(); ++k)
      if (!TryParseFloat(valueList[k], FDecimalSeparator, values[k]))
        return false;
  }
  const std::size_t n = values.size();
  if (n == 0)
    return false;
  const std::size_t a = static_cast<std::size_t>(alphabetSize);

  double sum = 0, squares = 0, min = values[0], max = values[0];
  for (double v : values) {
    sum += v;
    squares += v * v;
    min = v < min ? v : min;
    max = v > max ? v : max;
  }

  // Only the order statistics at the bounds are needed, not the whole order.
  status(1, "Sorting " + std::to_string(n) + " numbers...");
  status(2, "0 %");
  std::vector<std::size_t> ranks;
  if (Settings.Partition == TPartitionMethod::EqualFrequency)
    for (std::size_t i = 1; i < a; ++i)
      if (boundIndex(i, n, a) > 0 && boundIndex(i, n, a) < n - 1)
        ranks.push_back(boundIndex(i, n, a));
  // Ranks never decrease with i, so equal ones are neighbours and unique leaves the increasing
  // list SelectOrderStatistics requires. With n = 4 and a = 8 the kept ranks 1, 1, 2, 2, 2 become
  // 1, 2.
  ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
  const std::vector<double> ordered = SelectOrderStatistics(values, ranks);
  // The first and last ranks were left out of the selection because the pass above already found
  // min and max. Any other rank asked for is in ranks, so lower_bound hits it exactly.
  auto statistic = [&](std::size_t rank) {
    if (rank == 0)
      return min;
    if (rank == n - 1)
      return max;
    return ordered[static_cast<std::size_t>(std::lower_bound(ranks.begin(), ranks.end(), rank) -
                                            ranks.begin())];
  };
  status(2, "");
  status(1, "");

  const double mean = sum / static_cast<double>(n);
  // Rounding can make the variance of (nearly) equal values slightly negative.
  const double deviation = std::sqrt(std::max(0.0, squares / static_cast<double>(n) - mean * mean));

  std::vector<double> bounds(a + 1);
  for (std::size_t i = 0; i <= a; ++i) {
    switch (Settings.Partition) {
    case TPartitionMethod::EqualFrequency: bounds[i] = statistic(boundIndex(i, n, a)); break;
    case TPartitionMethod::EqualIntervals:
      // With min 0, max 10 and four letters the bounds are 0, 2.5, 5, 7.5 and 10.
      bounds[i] = min + (max - min) * static_cast<double>(i) / static_cast<double>(a);
      break;
    case TPartitionMethod::MultiplesOfRMS:
      // Bounds lie one deviation apart, centred on the mean: mean 5, deviation 2 and four letters
      // give 1, 3, 5, 7, 9. Values beyond the outer bounds still get the first or last letter.
      bounds[i] = mean + (static_cast<double>(i) - static_cast<double>(a) / 2) * deviation;
      break;
    }
  }

  // Letter i for the smallest i >= 1 with v <= b[i], letter A above b[A]:
  // as the bounds never decrease, 1 + the number of b[1] ... b[A-1] below v,
  // counted directly for small alphabets, else by a binary search.
  const std::size_t width = 1 + separator.size();
  // Sized in advance so that item k starts at k * width and the threads write to separate places
  // without a lock.
  std::string symbols(n * width, '\0');
  inParts(n, [&](std::size_t from, std::size_t to) {
    char *out = symbols.data() + from * width;
    for (std::size_t k = from; k < to; ++k) {
      const double v = values[k];
      std::size_t letter = 1;
      // Both branches give the same letter, and a value equal to a bound goes to the lower one.
      // With bounds 0, 2.5, 5, 7.5, 10, a value of 5 gets letter 2 and 12 gets letter 4.
      if (a <= 16) {
        for (std::size_t i = 1; i < a; ++i)
          letter += bounds[i] < v;
      } else {
        letter = static_cast<std::size_t>(std::lower_bound(bounds.begin() + 1, bounds.end() - 1, v) -
                                          bounds.begin());
      }
      *out++ = alphabet[letter - 1];
      for (char c : separator)
        *out++ = c;
    }
  });

  if (Settings.DebugMode) {
    // Has to run while values still holds the numbers, which are released at the end.
    valueList = NumberLines();
    valueList.insert(valueList.begin(), "Initial Sequence:");
    valueList.push_back("");
    valueList.push_back("Partitions:");
    for (std::size_t i = 0; i <= a; ++i)
      valueList.push_back(std::to_string(i) + ": " + number(bounds[i]));
    valueList.push_back("");
    valueList.push_back("Partitioned sequence:");
  } else {
    valueList.clear();
  }
  // All symbols form a single entry, even when the separator breaks them into lines, so the size
  // of valueList is not the number of symbols.
  valueList.push_back(std::move(symbols));
  std::vector<double>().swap(values);
  return true;
}

std::string TSequenceGenerator::Text() const {
  std::string text;
  if (valueList.empty()) {
    // Only a starting capacity; the string still grows if the lines turn out longer.
    text.reserve(values.size() * 20);
    for (std::size_t k = 0; k < values.size(); ++k) {
      text += number(values[k]);
      text += "\r\n";
      if (Progress && (k & 0xFFFF) == 0)
        Progress->Position(static_cast<std::int64_t>(k), static_cast<std::int64_t>(values.size()));
    }
    return text;
  }
  std::size_t length = 0;
  for (const std::string &line : valueList)
    length += line.size() + 2;
  text.reserve(length);
  for (const std::string &line : valueList) {
    text += line;
    text += "\r\n";
  }
  return text;
}
