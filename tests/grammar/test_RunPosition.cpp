// SPDX-License-Identifier: MIT
#include "grammar/FastGrammar.h"
#include "grammar/GrammarCalc.h"
#include "grammar/RunPosition.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Every position and, for each, how many step texts came before it.
class TRecordingProgress : public TProgress {
public:
  // One call of Position, stored with the value of Steps at that moment, so a test can tell a
  // position reported before the first step from one reported between steps.
  struct TReport {
    std::int64_t Done, Total;
    int StepsBefore;
  };
  std::vector<TReport> Reports;
  int Steps = 0;

  // The condition adds 0 or 1: a text for another panel, or an empty one, leaves Steps as it is.
  void Status(int panel, const std::string &text) override { Steps += panel == 2 && !text.empty(); }
  void Position(std::int64_t done, std::int64_t total) override { Reports.push_back({done, total, Steps}); }
};

struct TEngineCase {
  const char *Name;
  std::function<bool(const TSequence &, TProgress &)> Run;
};

class RunPosition : public testing::TestWithParam<TEngineCase> {};

// Random symbols, then a stretch of them again, so that both phases have
// steps to make.
TSequence mixedSequence() {
  // The fixed seed gives both engines the same sequence in every run.
  std::mt19937 random(7);
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "ACGT"[random() & 3];
  // Appends symbols 500 to 899 again, which makes 3400 in all and guarantees a repeat 400 symbols
  // long.
  text += text.substr(500, 400);
  TSequence sequence;
  sequence.LoadFromString(text);
  return sequence;
}

TEST_P(RunPosition, RisesFromZeroBeforeTheFirstStepToTotalAtTheEnd) {
  TRecordingProgress progress;
  ASSERT_TRUE(GetParam().Run(mixedSequence(), progress));
  const std::vector<TRecordingProgress::TReport> &reports = progress.Reports;
  // Three is the least that can hold a start, a point between and an end. The assertion also
  // leaves the test before front() and back() could be called on an empty list.
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reports.front().Done, 0);
  EXPECT_EQ(reports.front().StepsBefore, 0);
  EXPECT_EQ(reports.back().Done, TRunPosition::Total);
  bool between = false;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].Total, TRunPosition::Total);
    EXPECT_GE(reports[i].Done, 0);
    EXPECT_LE(reports[i].Done, TRunPosition::Total);
    // Strictly greater, so a position reported twice fails too. With 0 in front and Total at the
    // back, each end can occur just once.
    if (i > 0) {
      EXPECT_GT(reports[i].Done, reports[i - 1].Done) << "report " << i;
    }
    // Moving while the steps are under way, not only at the ends.
    between |= reports[i].StepsBefore > 0 && reports[i].Done > 0 && reports[i].Done < TRunPosition::Total;
  }
  EXPECT_TRUE(between);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, RunPosition,
    testing::Values(TEngineCase{"Fast",
                                [](const TSequence &sequence, TProgress &progress) {
                                  // The engine lives only for this call, while the progress
                                  // belongs to the test, so the pointer stays valid for the whole
                                  // run.
                                  TFastGrammar grammar;
                                  grammar.SetProgress(&progress);
                                  return grammar.Run(sequence);
                                }},
                    TEngineCase{"Reference",
                                [](const TSequence &sequence, TProgress &progress) {
                                  TGrammar grammar;
                                  grammar.SetProgress(&progress);
                                  return grammar.Run(sequence);
                                }}),
    [](const testing::TestParamInfo<TEngineCase> &info) { return std::string(info.param.Name); });

// A stopped run never reports the end.
TEST(RunPosition, AStoppedRunStopsShortOfTotal) {
  TRecordingProgress progress;
  // Set before Run begins, so the result does not depend on the timing of a second thread.
  const std::atomic<bool> stop{true};
  TFastGrammar grammar;
  grammar.SetProgress(&progress);
  grammar.SetStop(&stop);
  EXPECT_FALSE(grammar.Run(mixedSequence()));
  EXPECT_TRUE(grammar.Stopped());
  // A run that stops before its first report passes as well, since the loop then has nothing to
  // check.
  for (const TRecordingProgress::TReport &report : progress.Reports)
    EXPECT_LT(report.Done, TRunPosition::Total);
}

} // namespace
