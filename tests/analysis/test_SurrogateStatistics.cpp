// SPDX-License-Identifier: MIT
#include "ReferenceK.h"
#include "RunTexts.h"

#include "analysis/SurrogateStatistics.h"
#include "core/Random.h"

#include "support/RandomDna.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const TByteSet Default = ExcludedBytes(TCharacterSet::ControlExceptCrLf);

TEST(SurrogateSignificance, FiguresFromTheSurrogatesK) {
  struct {
    std::uint64_t Cm;
    std::vector<std::uint64_t> K;
    double SD, Z, P;
  } cases[] = {
      // mean 12, sample variance (4 + 0 + 4) / 2 = 4
      {8, {10, 12, 14}, 2, 2, 0.25},
      {12, {10, 12, 14}, 2, 0, 0.75},
      {20, {10, 12, 14}, 2, -4, 1},
      // every surrogate as complex as the sequence: no spread, p is 1
      {7, {7, 7, 7, 7}, 0, NAN, 1},
      // one surrogate has no spread to measure
      {3, {5}, NAN, NAN, 0.5},
  };
  for (const auto &c : cases) {
    TRecSurrogateStatistics r;
    r.Cm = c.Cm;
    r.SurrogateK = c.K;
    double sum = 0;
    for (auto k : c.K)
      sum += static_cast<double>(k);
    r.C = sum / static_cast<double>(c.K.size());
    SetSignificance(r);
    auto same = [](double a, double b) { return std::isnan(b) ? std::isnan(a) : std::fabs(a - b) < 1e-12; };
    EXPECT_TRUE(same(r.SD, c.SD)) << c.Cm << ": sd " << r.SD;
    EXPECT_TRUE(same(r.Z, c.Z)) << c.Cm << ": z " << r.Z;
    EXPECT_DOUBLE_EQ(r.P, c.P) << c.Cm;
  }
}

// A periodic sequence compresses far better than any random text over its
// alphabet, so no surrogate reaches its K: p is 1 / (N + 1). A run of one
// symbol is its own surrogate every time: p is 1.
TEST(SurrogateSignificance, KnownAnswersOfWholeRuns) {
  TTempDir dir;
  std::string periodic;
  for (int i = 0; i < 300; ++i)
    periodic += "ab";
  RandSeed(11);
  TSurrogateStatistics statistics;
  TProgress progress;
  ASSERT_TRUE(statistics.Run({dir.Write("p", periodic), dir.Write("a", std::string(64, 'a'))}, Default, 19,
                             progress, progress));
  ASSERT_EQ(statistics.Records.size(), 2u);
  const TRecSurrogateStatistics &p = statistics.Records[0];
  ASSERT_EQ(p.SurrogateK.size(), 19u);
  EXPECT_DOUBLE_EQ(p.P, 0.05);
  EXPECT_GT(p.SD, 0);
  EXPECT_DOUBLE_EQ(p.Z, (p.C - static_cast<double>(p.Cm)) / p.SD);
  EXPECT_GT(p.Z, 3);
  const TRecSurrogateStatistics &a = statistics.Records[1];
  EXPECT_EQ(a.P, 1.0);
  EXPECT_EQ(a.SD, 0.0);
  EXPECT_TRUE(std::isnan(a.Z));
}

// Sequences given as texts (FASTA records) measure as files of the same bytes.
TEST(SurrogateSignificance, TextsMeasureLikeFilesOfTheirBytes) {
  TTempDir dir;
  const std::string text = "abracadabra abracadabra";
  TProgress progress;
  TSurrogateStatistics files, texts;
  RandSeed(3);
  ASSERT_TRUE(files.Run({dir.Write("f", text)}, Default, 4, progress, progress));
  texts.Texts = {{"record one", text}};
  RandSeed(3);
  ASSERT_TRUE(texts.Run({dir.File("f")}, Default, 4, progress, progress));
  ASSERT_EQ(texts.Records.size(), 1u);
  EXPECT_EQ(texts.Records[0].Name, "record one");
  EXPECT_EQ(texts.Records[0].Path, dir.File("f"));
  EXPECT_EQ(texts.Records[0].Cm, files.Records[0].Cm);
  EXPECT_EQ(texts.Records[0].SurrogateK, files.Records[0].SurrogateK);
}

TEST(SurrogateStatistics, RepeatedSymbolHasNoRedundancy) {
  TTempDir dir;
  TSurrogateStatistics statistics;
  TProgress progress;
  ASSERT_TRUE(statistics.Run({dir.Write("a", std::string(50, 'a'))}, Default, 5, progress, progress));
  ASSERT_EQ(statistics.Records.size(), 1u);
  const TRecSurrogateStatistics &r = statistics.Records[0];
  EXPECT_EQ(static_cast<double>(r.Cm), r.C);
  EXPECT_EQ(r.R, 0.0);
  EXPECT_EQ(r.Length, 50u);
  EXPECT_EQ(r.AlphabetSize, 1u);
}

TEST(SurrogateStatistics, OneSurrogateIsItsOwnMean) {
  TTempDir dir;
  const std::string text = "abracadabra abracadabra";
  RandSeed(7);
  TSurrogateStatistics statistics;
  TProgress progress;
  ASSERT_TRUE(statistics.Run({dir.Write("s", text)}, Default, 1, progress, progress));
  ASSERT_EQ(statistics.Records.size(), 1u);

  RandSeed(7);
  TSequence sequence;
  sequence.LoadFromString(text);
  const double surrogate = static_cast<double>(ReferenceK(sequence.RandomText()));
  const TRecSurrogateStatistics &r = statistics.Records[0];
  EXPECT_EQ(r.C, surrogate);
  EXPECT_EQ(r.Cm, ReferenceK(text));
  EXPECT_DOUBLE_EQ(r.R, 1.0 - static_cast<double>(r.Cm) / surrogate);
}

TEST(SurrogateStatistics, RunsDifferInTheSurrogatesOnly) {
  TTempDir dir;
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "ACGTTGCA"[(i * 7 + i / 3) % 8];
  const std::vector<std::string> files = {dir.Write("s", text)};
  TProgress progress;
  TSurrogateStatistics first, second;
  // A fixed start, so that the two runs cannot meet on the same mean by chance.
  RandSeed(2026);
  ASSERT_TRUE(first.Run(files, Default, 10, progress, progress));
  ASSERT_TRUE(second.Run(files, Default, 10, progress, progress));
  const TRecSurrogateStatistics &a = first.Records.at(0), &b = second.Records.at(0);
  EXPECT_EQ(a.Cm, b.Cm);
  EXPECT_EQ(a.H, b.H);
  EXPECT_EQ(a.Length, b.Length);
  EXPECT_EQ(a.AlphabetSize, b.AlphabetSize);
  // The generator runs on from one surrogate to the next.
  EXPECT_NE(a.C, b.C);
  EXPECT_NE(a.R, b.R);
}

TEST(SurrogateStatistics, FilesWithoutGrammarGetNoRecord) {
  TTempDir dir;
  TScriptedUserInterface ui;
  TSurrogateStatistics statistics;
  TProgress progress;
  ASSERT_TRUE(
      statistics.Run({dir.Write("1", "abab"), dir.Write("2", "x"), dir.File("gone"), dir.Write("3", "abba")},
                     Default, 3, progress, progress));
  ASSERT_EQ(statistics.Records.size(), 2u);
  EXPECT_EQ(statistics.Records[0].Name, "1");
  EXPECT_EQ(statistics.Records[1].Name, "3");
  EXPECT_EQ(ui.Messages().size(), 1u);
}

// The surrogates drawn one after the other in order, whichever worker draws
// them: every thread count gives the figures of one engine run after the
// other with the reference engine, surrogate by surrogate, and tells the
// texts in that order.
TEST(SurrogateRuns, EveryThreadCountGivesTheSequentialFigures) {
  TTempDir dir;
  const std::vector<std::string> files = {dir.Write("a", dnaText(5, 400)), dir.Write("one", "x"),
                                          dir.Write("b", "abcabcabdabdaa" + dnaText(9, 150))};
  const int count = 12;

  RandSeed(99);
  std::vector<TRecSurrogateStatistics> expected;
  std::vector<std::string> drawn;
  for (const std::string &name : {files[0], files[2]}) {
    TSequence sequence;
    sequence.SetExcluded(defaultSet());
    sequence.LoadFromFile(name);
    bool has = false;
    const std::uint64_t cm = ReferenceK(sequence.GetText(), &has);
    double sum = 0;
    TRecSurrogateStatistics r;
    for (int c = 0; c < count; ++c) {
      drawn.push_back(sequence.RandomText());
      r.SurrogateK.push_back(ReferenceK(drawn.back(), &has));
      sum += static_cast<double>(r.SurrogateK.back());
    }
    r.Cm = cm;
    r.C = sum / count;
    r.R = 1.0 - static_cast<double>(cm) / r.C;
    expected.push_back(r);
  }

  for (int threads : {1, 2, 0}) {
    RandSeed(99);
    TSurrogateStatistics statistics;
    statistics.Threads = threads;
    std::vector<std::string> told;
    statistics.Drawn = [&](std::size_t, int number, const std::string &text) {
      EXPECT_EQ(number, static_cast<int>(told.size() % count) + 1);
      told.push_back(text);
    };
    // The engines report their runs as the windows have them do.
    TProgress quiet;
    statistics.RunProgress = &quiet;
    ASSERT_TRUE(statistics.Run(files, defaultSet(), count, quiet, quiet));
    EXPECT_EQ(told, drawn) << threads;
    ASSERT_EQ(statistics.Records.size(), 2u) << threads;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(statistics.Records[i].Cm, expected[i].Cm) << threads;
      EXPECT_EQ(statistics.Records[i].C, expected[i].C) << threads;
      EXPECT_EQ(statistics.Records[i].R, expected[i].R) << threads;
      EXPECT_EQ(statistics.Records[i].SurrogateK, expected[i].SurrogateK) << threads;
    }
  }
}

class TSurrogateProgress : public TProgress {
public:
  std::vector<std::int64_t> Positions;
  std::int64_t Total = 0;
  int Asked = 0;
  int StopAfter = -1;
  void Position(std::int64_t done, std::int64_t total) override {
    Total = total;
    if (Positions.empty() || Positions.back() != done)
      Positions.push_back(done);
  }
  bool KeepRunning() override { return ++Asked != StopAfter; }
};

TEST(SurrogateRuns, SecondBarAdvancesPerSurrogateAndCancelStopsSoon) {
  TTempDir dir;
  const std::vector<std::string> files = {dir.Write("a", dnaText(1, 300)), dir.Write("b", dnaText(2, 300))};
  TSurrogateStatistics statistics;
  statistics.Threads = 3;
  TSurrogateProgress perFile, perSurrogate;
  ASSERT_TRUE(statistics.Run(files, defaultSet(), 20, perFile, perSurrogate));
  std::vector<std::int64_t> one;
  for (int c = 0; c <= 20; ++c)
    one.push_back(c);
  std::vector<std::int64_t> both = one;
  both.insert(both.end(), one.begin(), one.end());
  EXPECT_EQ(perSurrogate.Positions, both);

  TSurrogateProgress stop, quiet;
  stop.StopAfter = 2;
  EXPECT_FALSE(statistics.Run(files, defaultSet(), 1000, stop, quiet));
  // Stopped within the first file, after the runs under way.
  EXPECT_LT(quiet.Positions.back(), 20);
}

// One surrogate of a sequence whose engine run takes a while: the run
// position moves before that surrogate is finished, and ends full.
TEST(SurrogateRuns, RunPositionMovesDuringTheEngineRunOfASurrogate) {
  const std::string text = RandomDna(2000000, 7);
  TSurrogateStatistics statistics;
  statistics.Threads = 2;
  statistics.Texts = {{"long", text}};
  TSurrogateProgress run, quiet;
  statistics.RunProgress = &run;
  ASSERT_TRUE(statistics.Run({"long"}, defaultSet(), 1, quiet, quiet));
  const std::int64_t steps = TSurrogateStatistics::SurrogateSteps;
  EXPECT_EQ(run.Total, steps);
  EXPECT_EQ(run.Positions.back(), steps);
  EXPECT_TRUE(std::is_sorted(run.Positions.begin(), run.Positions.end()));
  EXPECT_TRUE(std::any_of(run.Positions.begin(), run.Positions.end(),
                          [&](std::int64_t p) { return p > 0 && p < steps; }));
}

} // namespace
