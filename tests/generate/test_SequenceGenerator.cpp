// SPDX-License-Identifier: MIT
#include "generate/SequenceGenerator.h"

#include "core/Globals.h"
#include "core/Progress.h"
#include "core/Random.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace {

// Checks the two stages of TSequenceGenerator: GenerateValues fills the values from a source, and
// PartitionValues turns number lines into letters, which Text joins into the file. The helpers
// build a generator, run one stage and hand back its lines, so many checks compare printed text
// and not the doubles behind it. All random sources draw from one shared state set by RandSeed, so
// the order of generations after a seed decides what each one gets. Partition tests mostly put
// lines straight into valueList and read the bounds from the debug layout. The last test calls
// sortValues directly and follows its progress messages.
std::vector<double> numbers(const std::vector<std::string> &lines) {
  std::vector<double> values;
  for (const std::string &line : lines) {
    double v = 0;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be used
    // in a function that returns one.
    EXPECT_TRUE(TryParseFloat(line, ".", v)) << line;
    values.push_back(v);
  }
  return values;
}

TSequenceGenerator generator(int source, long length) {
  TSequenceGenerator g(".");
  g.Settings.Source = source;
  g.Settings.Length = std::to_string(length);
  return g;
}

// Each call makes a new generator object but does not reseed, so two calls in a row continue the
// same stream of draws. Callers that compare runs must call RandSeed themselves.
std::vector<std::string> generated(int source, long length) {
  TSequenceGenerator g = generator(source, length);
  EXPECT_TRUE(g.GenerateValues());
  EXPECT_EQ(g.values.size(), static_cast<std::size_t>(length));
  return g.NumberLines();
}

struct TNoiseCase {
  int Source;
  double Mean, Variance;
};

TEST(ValueSources, NoisesHaveTheirMeansAndVariances) {
  RandSeed(7);
  const TNoiseCase cases[] = {
      {smWhiteNoise, 0.5, 1.0 / 12}, {smExponentialNoise, 1, 1}, {smGaussianNoise, 0, 1}};
  // A double, so that the divisions by n below are not integer divisions.
  const double n = 100000;
  for (const TNoiseCase &c : cases) {
    std::vector<double> v = numbers(generated(c.Source, 100000));
    double mean = std::accumulate(v.begin(), v.end(), 0.0) / n;
    double variance = 0;
    for (double x : v)
      variance += (x - mean) * (x - mean) / n;
    // Five standard errors of the estimates.
    EXPECT_NEAR(mean, c.Mean, 5 * std::sqrt(c.Variance / n)) << c.Source;
    // The variance of a variance estimate is about (kurtosis - 1) * Variance^2 / n. The
    // exponential noise has kurtosis 9, hence the 8; for the other two noises the limit is looser
    // than five standard errors. With n = 100000 it comes to about 0.045 * Variance.
    EXPECT_NEAR(variance, c.Variance, 5 * c.Variance * std::sqrt(8 / n)) << c.Source;
    if (c.Source == smWhiteNoise) {
      for (double x : v)
        ASSERT_TRUE(x >= 0 && x < 1) << x;
    }
    if (c.Source == smExponentialNoise) {
      for (double x : v)
        ASSERT_GE(x, 0);
    }
  }
}

TEST(ValueSources, GaussianValuesComeInPairsAndAnOddLengthDropsTheSpare) {
  // Each accepted pair of draws gives two values; with an odd length the
  // last pair's second value is dropped, so the draws of the next generation
  // are those of the pair after it.
  RandSeed(11);
  std::vector<std::string> four = generated(smGaussianNoise, 4);
  RandSeed(11);
  std::vector<std::string> three = generated(smGaussianNoise, 3);
  EXPECT_EQ(std::vector<std::string>(four.begin(), four.begin() + 3), three);
  RandSeed(11);
  generated(smGaussianNoise, 3);
  std::vector<std::string> next = generated(smGaussianNoise, 2);
  RandSeed(11);
  std::vector<std::string> six = generated(smGaussianNoise, 6);
  // Three values use up two pairs, so the next generation starts with the third pair, whose first
  // value is six[4]. Had the spare been kept for later, next[0] would equal six[3].
  EXPECT_EQ(next[0], six[4]);
}

TEST(ValueSources, BernoulliCountsLieBetweenZeroAndN) {
  RandSeed(3);
  TSequenceGenerator g = generator(smBernoulli, 20000);
  g.Settings.BernoulliN = "5";
  g.Settings.BernoulliP = ".3";
  ASSERT_TRUE(g.GenerateValues());
  double sum = 0;
  for (const std::string &line : g.NumberLines()) {
    std::int64_t count = StrToInt(line);
    ASSERT_TRUE(count >= 0 && count <= 5) << line;
    sum += static_cast<double>(count);
  }
  // The mean is N * p = 5 * 0.3 = 1.5. One standard error is sqrt(1.05 / 20000), about 0.007, so
  // the tolerance is close to seven of them.
  EXPECT_NEAR(sum / 20000, 1.5, 0.05);

  // Zero trials are valid and count 0 each time. The same object generates again, and the second
  // run must replace the first: 20000 lines, not 40000.
  g.Settings.BernoulliN = "0";
  ASSERT_TRUE(g.GenerateValues());
  EXPECT_EQ(g.NumberLines(), std::vector<std::string>(20000, "0"));
}

TEST(ValueSources, LogisticMapStaysInTheUnitInterval) {
  RandSeed(5);
  // The map r * x * (1 - x) peaks at r / 4, so 4 is the largest r that keeps the orbit in the
  // interval; 3.7 peaks at 0.925 and 0.5 decays towards 0.
  for (const char *r : {"4", "3.7", "0.5"}) {
    TSequenceGenerator g = generator(smLogisticMap, 10000);
    g.Settings.LogisticR = r;
    ASSERT_TRUE(g.GenerateValues()) << r;
    for (double x : numbers(g.NumberLines()))
      ASSERT_TRUE(x >= 0 && x <= 1) << r << " " << x;
  }
}

TEST(ValueSources, HenonYIsTheXSeriesShiftedByOne) {
  // Starting points differ by seed; take one whose orbit stays bounded.
  for (std::uint64_t seed = 1;; ++seed) {
    // Ends the search with a failure if no seed gives a bounded orbit, instead of looping forever.
    ASSERT_LT(seed, 200u);
    TScriptedUserInterface ui;
    RandSeed(seed);
    TSequenceGenerator x = generator(smHenonX, 50);
    if (!x.GenerateValues())
      continue;
    // The same seed again gives the y series the starting point of the x series; without it the
    // two orbits would be unrelated.
    RandSeed(seed);
    std::vector<std::string> y = generated(smHenonY, 50);
    for (std::size_t k = 0; k + 1 < 50; ++k)
      ASSERT_EQ(y[k + 1], x.NumberLines()[k]) << k;
    double x0 = numbers(x.NumberLines())[0];
    EXPECT_TRUE(x0 >= -1 && x0 < 1);
    return;
  }
}

TEST(ValueSources, AnEscapingHenonOrbitFailsWithItsMessage) {
  // About one starting point in 700 escapes, within some 20 steps.
  for (std::uint64_t seed = 1;; ++seed) {
    // At one escape in 700 starting points, 30000 seeds hold about 43, so reaching the limit means
    // that escapes are no longer detected.
    ASSERT_LT(seed, 30000u) << "no escaping orbit found";
    TScriptedUserInterface ui;
    RandSeed(seed);
    TSequenceGenerator g = generator(smHenonX, 40);
    if (g.GenerateValues())
      continue;
    ASSERT_TRUE(g.Failure);
    EXPECT_EQ(g.Failure->Text(), "ERROR in Henon algorithm");
    EXPECT_TRUE(ui.Events.empty());
    // The values from before the escape are kept, fewer than asked for, and none of them may be
    // infinite or NaN.
    EXPECT_LT(g.values.size(), 40u);
    for (double v : numbers(g.NumberLines()))
      EXPECT_TRUE(std::isfinite(v));
    return;
  }
}

TEST(ValueSources, LorenzStartsInItsBox) {
  RandSeed(9);
  const struct {
    int Source;
    double Low, High;
  } cases[] = {{smLorenzX, -30, 30}, {smLorenzY, -40, 40}, {smLorenzZ, 0, 50}};
  // The seed is set once before the loop, so each of the 300 runs continues the draws and starts
  // from another point. The upper edge of a box is excluded.
  for (const auto &c : cases)
    for (int run = 0; run < 300; ++run) {
      double first = numbers(generated(c.Source, 2))[0];
      ASSERT_TRUE(first >= c.Low && first < c.High) << c.Source << " " << first;
    }
}

TEST(ValueSources, SineWaveLines) {
  TSequenceGenerator g = generator(smSineWave, 100);
  ASSERT_TRUE(g.GenerateValues());
  std::vector<std::string> lines = g.NumberLines();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"0.125333233564304", "0.248689887164855", "0.368124552684678"}));
  EXPECT_EQ(lines[50], lines[0]);

  g.Settings.SineT = "4";
  g.sequenceLength = 0;
  ASSERT_TRUE(g.GenerateValues());
  lines = g.NumberLines();
  EXPECT_EQ(lines[0], "1");
  // The double nearest to pi is not pi itself, so its sine is a tiny remainder and not 0. The line
  // also fixes the exponent format and the 15 significant digits.
  EXPECT_EQ(lines[1], "1.22464679914735E-16");
  EXPECT_EQ(lines[2], "-1");
}

TEST(ValueSources, FailuresShowTheSourcesMessage) {
  const struct {
    int Source;
    std::string TheField;
    std::string Text;
    std::string Message;
  } cases[] = {
      {smSineWave, "T", "0", "ERROR in SineWave algorithm"},
      {smSineWave, "T", "abc", "ERROR in SineWave algorithm"},
      {smLogisticMap, "R", "x", "ERROR in Logistic Map algorithm"},
      {smBernoulli, "p", "", "ERROR in Bernoulli algorithm"},
  };
  for (const auto &c : cases) {
    TScriptedUserInterface ui;
    // The conditional below yields a reference, so the text is assigned to the chosen setting
    // itself. A field name other than "T" or "R" ends up in BernoulliP.
    TSequenceGenerator g = generator(c.Source, 10);
    (c.TheField == "T"   ? g.Settings.SineT
     : c.TheField == "R" ? g.Settings.LogisticR
                         : g.Settings.BernoulliP) = c.Text;
    EXPECT_FALSE(g.GenerateValues()) << c.Message;
    ASSERT_TRUE(g.Failure) << c.Message;
    EXPECT_EQ(g.Failure->Text(), c.Message);
    // The failure is handed to the caller in Failure; nothing may be shown through the user
    // interface.
    EXPECT_TRUE(ui.Events.empty());
    EXPECT_TRUE(g.values.empty());
  }
}

TEST(ValueSources, EverySourceGivesExactlyNLinesAndGenerationsContinueTheGenerator) {
  RandSeed(1);
  // Relies on the source constants being consecutive integers from smWhiteNoise to smBernoulli.
  // The length check sits in generated().
  for (int source = smWhiteNoise; source <= smBernoulli; ++source) {
    if (source == smHenonX || source == smHenonY)
      continue; // may escape from some starting points
    generated(source, 2);
  }
  // The loop above has used up draws, so the stream is seeded afresh before the comparison of 3 +
  // 3 values with 6.
  RandSeed(1);
  std::vector<std::string> first = generated(smWhiteNoise, 3);
  std::vector<std::string> second = generated(smWhiteNoise, 3);
  RandSeed(1);
  std::vector<std::string> six = generated(smWhiteNoise, 6);
  EXPECT_EQ(second, std::vector<std::string>(six.begin() + 3, six.end()));
}

// The partition of given number lines.
TSequenceGenerator partitioned(const std::vector<std::string> &lines, TPartitionMethod method,
                               const std::string &size, const std::string &alphabet, bool debug = false,
                               const std::string &separator = "") {
  TSequenceGenerator g(".");
  // The lines go in as if they had been generated; PartitionValues takes its numbers from here, so
  // GenerateValues is not needed.
  g.valueList = lines;
  g.Settings.Partition = method;
  g.Settings.AlphabetSize = size;
  g.Settings.Alphabet = alphabet;
  g.Settings.DebugMode = debug;
  EXPECT_TRUE(g.PartitionValues(separator));
  return g;
}

// The bound lines "i: b" of a debug output.
std::vector<std::string> boundLines(const std::vector<std::string> &lines) {
  auto first = std::find(lines.begin(), lines.end(), "Partitions:");
  auto last = std::find(lines.begin(), lines.end(), "Partitioned sequence:");
  EXPECT_TRUE(first != lines.end() && last != lines.end());
  // Skips the heading and also the blank line that stands before the next heading. An alphabet of
  // size n gives n + 1 bounds.
  return std::vector<std::string>(first + 1, last - 1);
}

TEST(Partition, FourValueExampleWritesOneLetterPerLine) {
  TSequenceGenerator g =
      partitioned({"0.2", "0.9", "0.5", "0.1"}, TPartitionMethod::EqualIntervals, "2", "01", false, "\r\n");
  // The bounds are 0.1, 0.5 and 0.9. A value equal to a bound belongs to the letter below it, so
  // 0.5 becomes 0. The separator follows the last letter as well, and the line's own end makes the
  // blank line.
  EXPECT_EQ(g.Text(), "0\r\n1\r\n0\r\n0\r\n\r\n");
}

TEST(Partition, AllZeroValuesGetTheFirstLetterWithEveryMethod) {
  for (TPartitionMethod method : {TPartitionMethod::EqualFrequency, TPartitionMethod::EqualIntervals,
                                  TPartitionMethod::MultiplesOfRMS}) {
    // All bounds coincide at 0, and a value at or below the first inner bound takes the first
    // letter. Size 3 leaves the fourth letter of the alphabet unused.
    TSequenceGenerator g = partitioned(std::vector<std::string>(10, "0"), method, "3", "ACGT", true);
    EXPECT_EQ(boundLines(g.valueList), (std::vector<std::string>{"0: 0", "1: 0", "2: 0", "3: 0"}));
    EXPECT_EQ(g.valueList.back(), "AAAAAAAAAA");
  }
}

TEST(Partition, NearlyEqualValuesGiveRmsBoundsAtTheMean) {
  // Rounding makes the computed variance of these values slightly negative.
  std::vector<std::string> lines(3, "0.1");
  // The square root of a negative variance would be NaN and spoil every bound, so the spread has
  // to count as 0 here.
  TSequenceGenerator g = partitioned(lines, TPartitionMethod::MultiplesOfRMS, "2", "01", true);
  EXPECT_EQ(boundLines(g.valueList), (std::vector<std::string>{"0: 0.1", "1: 0.1", "2: 0.1"}));
  EXPECT_EQ(g.valueList.back(), "000");
}

TEST(Partition, EqualFrequencyBoundsAreOrderStatistics) {
  // The values 0 .. N-1 in shuffled order, so sorted[j] is j; `Letters`
  // gives the letter of each value where the case checks them.
  const struct {
    int N;
    std::string Size;
    // The places agree with (N - 1) * i / Size rounded to the nearest integer, halves to the even
    // one. For N = 10 and size 4 they are 2.25, 4.5 and 6.75, giving 2, 4 and 7; for N = 100 and
    // size 2, 49.5 gives 50; for N = 2, 0.5 gives 0.
    std::vector<std::string> Bounds;
    std::string Letters;
  } cases[] = {
      {10, "4", {"0: 0", "1: 2", "2: 4", "3: 7", "4: 9"}, "0001122233"},
      {100, "4", {"0: 0", "1: 25", "2: 50", "3: 74", "4: 99"}, ""},
      {100, "2", {"0: 0", "1: 50", "2: 99"}, ""},
      {2, "2", {"0: 0", "1: 0", "2: 1"}, "01"},
  };
  std::mt19937 shuffle(4);
  for (const auto &c : cases) {
    std::vector<std::string> lines;
    for (int k = 0; k < c.N; ++k)
      lines.push_back(std::to_string(k));
    std::shuffle(lines.begin(), lines.end(), shuffle);
    TSequenceGenerator g = partitioned(lines, TPartitionMethod::EqualFrequency, c.Size, "0123456789", true);
    EXPECT_EQ(boundLines(g.valueList), c.Bounds) << c.N << " " << c.Size;
    std::string symbols = g.valueList.back();
    // Letters is indexed by value, not by position, because the lines were shuffled. An empty
    // string skips the check.
    for (std::size_t k = 0; k < c.Letters.size(); ++k)
      EXPECT_EQ(symbols[k], c.Letters[static_cast<std::size_t>(std::stoi(lines[k]))]) << "value " << lines[k];
  }
}

TEST(Partition, BernoulliTiesWithEqualFrequency) {
  const struct {
    int Zeros;
    std::string Bounds1, Zero, One;
  } cases[] = {
      {51, "1: 0", "0", "1"}, // sorted[50] is 0
      {50, "1: 1", "0", "0"}, // sorted[50] is 1: b[1] = b[2] = 1, every value gets letter 1
  };
  for (const auto &c : cases) {
    std::vector<std::string> lines;
    // The even positions give 50 zeros, and the first Zeros - 50 odd ones add the rest: with 51,
    // just k = 1 becomes a zero.
    for (int k = 0; k < 100; ++k)
      lines.push_back(k % 2 == 0 || k / 2 < c.Zeros - 50 ? "0" : "1");
    ASSERT_EQ(std::count(lines.begin(), lines.end(), "0"), c.Zeros);
    TSequenceGenerator g = partitioned(lines, TPartitionMethod::EqualFrequency, "2", "01", true);
    EXPECT_EQ(boundLines(g.valueList)[1], c.Bounds1);
    std::string symbols = g.valueList.back();
    for (std::size_t k = 0; k < 100; ++k)
      ASSERT_EQ(std::string(1, symbols[k]), lines[k] == "0" ? c.Zero : c.One) << k;
  }
}

TEST(Partition, RmsWithTwoLettersSplitsAtTheMean) {
  RandSeed(2);
  std::vector<std::string> lines = generated(smGaussianNoise, 1000);
  std::vector<double> v = numbers(lines);
  double mean = std::accumulate(v.begin(), v.end(), 0.0) / 1000;
  TSequenceGenerator g = partitioned(lines, TPartitionMethod::MultiplesOfRMS, "2", "01", true);
  std::vector<double> bounds;
  // Takes the number after the "i: " of each bound line.
  for (const std::string &line : boundLines(g.valueList))
    bounds.push_back(numbers({line.substr(line.find(": ") + 2)})[0]);
  ASSERT_EQ(bounds.size(), 3u);
  EXPECT_NEAR(bounds[1], mean, 1e-12);
  EXPECT_NEAR(bounds[2] - bounds[1], bounds[1] - bounds[0], 1e-12);
  // The standard error of sigma for 1000 values is about 0.022, so 0.1 leaves more than four of
  // them.
  EXPECT_NEAR(bounds[2] - bounds[1], 1, 0.1); // sigma of the noise
  std::string symbols = g.valueList.back();
  // Just the middle bound decides. Values beyond mean - sigma or mean + sigma still get the first
  // or the last letter.
  for (std::size_t k = 0; k < v.size(); ++k)
    ASSERT_EQ(symbols[k], v[k] <= bounds[1] ? '0' : '1') << v[k];
  EXPECT_NE(symbols.find('0'), std::string::npos);
  EXPECT_NE(symbols.find('1'), std::string::npos);
}

TEST(Partition, OutputLayouts) {
  const std::vector<std::string> lines = {"0.2", "0.9", "0.5", "0.1"};
  const struct {
    bool Debug;
    std::string Separator, File;
  } cases[] = {
      {false, "\r\n", "0\r\n1\r\n0\r\n0\r\n\r\n"},
      {false, "", "0100\r\n"},
      {true, "",
       "Initial Sequence:\r\n0.2\r\n0.9\r\n0.5\r\n0.1\r\n\r\nPartitions:\r\n0: 0.1\r\n1: 0.5\r\n"
       "2: 0.9\r\n\r\nPartitioned sequence:\r\n0100\r\n"},
      {true, "\r\n",
       "Initial Sequence:\r\n0.2\r\n0.9\r\n0.5\r\n0.1\r\n\r\nPartitions:\r\n0: 0.1\r\n1: 0.5\r\n"
       "2: 0.9\r\n\r\nPartitioned sequence:\r\n0\r\n1\r\n0\r\n0\r\n\r\n"},
  };
  // The debug layout puts the input and the bounds before the letters; the separator affects just
  // the letters, whose part ends the same way in both layouts.
  for (const auto &c : cases)
    EXPECT_EQ(partitioned(lines, TPartitionMethod::EqualIntervals, "2", "01", c.Debug, c.Separator).Text(),
              c.File);

  TSequenceGenerator numbersOnly = generator(smSineWave, 3);
  numbersOnly.Settings.SineT = "4";
  ASSERT_TRUE(numbersOnly.GenerateValues());
  // Without a partition the file is the number lines alone, with no blank line at the end.
  EXPECT_EQ(numbersOnly.Text(), "1\r\n1.22464679914735E-16\r\n-1\r\n");
}

TEST(Partition, NumbersUseTheGivenDecimalSeparator) {
  // The separator given here serves both directions: it reads the lines and writes the bounds.
  TSequenceGenerator g(",");
  g.valueList = {"0,2", "0,9", "0,5", "0,1"};
  g.Settings.Partition = TPartitionMethod::EqualIntervals;
  g.Settings.DebugMode = true;
  ASSERT_TRUE(g.PartitionValues(""));
  EXPECT_EQ(boundLines(g.valueList), (std::vector<std::string>{"0: 0,1", "1: 0,5", "2: 0,9"}));
  EXPECT_EQ(g.valueList.back(), "0100");
}

TEST(Partition, PrintableAlphabetIsTheBytes33To255) {
  std::vector<std::string> lines;
  for (int k = 0; k < 223; ++k)
    lines.push_back(std::to_string(k));
  // PrintableChoice is passed in place of an alphabet and is replaced by the real bytes, 255 - 33
  // + 1 = 223 of them.
  TSequenceGenerator g = partitioned(lines, TPartitionMethod::EqualFrequency, "223", PrintableChoice);
  std::string expected;
  for (int b = 33; b <= 255; ++b)
    expected += static_cast<char>(b);
  EXPECT_EQ(g.alphabet, expected);
  // Values 0 and 1 both fall at or below b[1] = sorted[1].
  EXPECT_EQ(g.valueList.back().substr(0, 3), "!!\"");
  // Where char is signed, the last letter would compare as -1 without the cast.
  EXPECT_EQ(static_cast<unsigned char>(g.valueList.back().back()), 255);
}

// Keeps each status message with its panel in the order of arrival, so a test can check the whole
// conversation afterwards.
class TRecordingProgress : public TProgress {
public:
  std::vector<std::pair<int, std::string>> Texts;
  void Status(int panel, const std::string &text) override { Texts.push_back({panel, text}); }
};

TEST(Partition, SortIsCompleteAndReportsItsProgress) {
  std::mt19937_64 random(6);
  std::uniform_real_distribution<double> uniform(-1, 1);
  for (std::size_t n : {2u, 1000u, 300001u}) {
    std::vector<double> values(n);
    for (double &v : values)
      v = uniform(random);
    std::vector<double> expected = values;
    std::sort(expected.begin(), expected.end());
    // Declared before the generator, which holds a pointer to it, so that it is destroyed after
    // the generator.
    TRecordingProgress progress;
    TSequenceGenerator g(".");
    g.Progress = &progress;
    g.sortValues(values);
    EXPECT_EQ(values, expected);
    // The smallest conversation is two opening messages and two that clear the panels. Stopping
    // here also keeps the index size() - 2 below from wrapping around.
    ASSERT_GE(progress.Texts.size(), 4u);
    EXPECT_EQ(progress.Texts.front(),
              (std::pair<int, std::string>{1, "Sorting " + std::to_string(n) + " numbers..."}));
    EXPECT_EQ(progress.Texts[1], (std::pair<int, std::string>{2, "0 %"}));
    EXPECT_EQ(progress.Texts[progress.Texts.size() - 2], (std::pair<int, std::string>{2, ""}));
    EXPECT_EQ(progress.Texts.back(), (std::pair<int, std::string>{1, ""}));
    int last = 0;
    // Visits just the percentages between the opening and the clearing messages. They must rise
    // strictly and stay within 1 to 99; stoi reads the digits and ignores the " %".
    for (std::size_t k = 2; k + 2 < progress.Texts.size(); ++k) {
      int percent = std::stoi(progress.Texts[k].second);
      EXPECT_GT(percent, last);
      EXPECT_LT(percent, 100);
      last = percent;
    }
    // Short sorts may finish without any percentage in between, leaving last at 0, so just the
    // long one must report past the half.
    if (n > 100000) {
      EXPECT_GT(last, 50);
    }
  }
}

} // namespace
