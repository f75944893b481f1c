// SPDX-License-Identifier: MIT
// The runs of the distance computation on worker threads.

#include "ReferenceK.h"
#include "RunTexts.h"

#include "analysis/AlgorithmicDistanceCalc.h"
#include "analysis/DistanceRuns.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The distance on every core gives the numbers and the report of a run of one
// engine after the other, and those numbers are the reference engine's.
TEST(DistanceRuns, AllCoresGiveTheSequentialResultsAndReport) {
  TTempDir dir;
  std::vector<std::string> files, texts;
  for (int i = 0; i < 6; ++i) {
    texts.push_back(i == 4 ? std::string("a") : dnaText(17 + i, 300 + 97 * i));
    files.push_back(dir.Write("s" + std::to_string(i), texts.back()));
  }
  const std::string corpus = "ACGTTGCAACGT";
  const std::vector<std::string> corpusFiles = {dir.Write("c", corpus)};
  TRecAnalysisTexts reportTexts;
  reportTexts.DateText = "DATE";

  TProgress quiet;
  TAlgorithmicDistance one, all;
  one.Threads = 1;
  all.Threads = 0;
  ASSERT_TRUE(one.Compute(files, corpusFiles, defaultSet(), quiet, reportTexts));
  ASSERT_TRUE(all.Compute(files, corpusFiles, defaultSet(), quiet, reportTexts));
  EXPECT_EQ(all.Report, one.Report);
  EXPECT_EQ(all.GridRows("."), one.GridRows("."));

  for (std::size_t i = 0; i < texts.size(); ++i) {
    bool has = false;
    EXPECT_EQ(all.SingleK[i], static_cast<std::int64_t>(ReferenceK(texts[i] + corpus, &has))) << i;
    for (std::size_t j = 0; j <= i; ++j)
      EXPECT_EQ(all.PairK[i][j],
                static_cast<std::int64_t>(ReferenceK(texts[i] + corpus + texts[j] + corpus, &has)))
          << i << "+" << j;
  }
}

// Progress as the GUI sees it: the position advances run by run, and the log
// names the runs in order however the workers finish.
class TRecordingProgress : public TProgress {
public:
  std::vector<std::string> Lines;
  std::vector<std::int64_t> Positions;
  int StopAtLine = -1;
  void Position(std::int64_t done, std::int64_t) override {
    if (Positions.empty() || Positions.back() != done)
      Positions.push_back(done);
  }
  void Log(const std::string &line) override { Lines.push_back(line); }
  bool KeepRunning() override { return static_cast<int>(Lines.size()) != StopAtLine; }
};

TEST(DistanceRuns, ProgressInOrderAndCancelAtALine) {
  TTempDir dir;
  std::vector<std::string> files;
  for (int i = 0; i < 5; ++i)
    files.push_back(dir.Write("f" + std::to_string(i), dnaText(3 + i, i == 0 ? 4000 : 50)));
  TRecordingProgress progress;
  TAlgorithmicDistance distance;
  distance.Threads = 4;
  ASSERT_TRUE(distance.Compute(files, {}, defaultSet(), progress, {}));
  std::vector<std::string> expected = {"Calculating Algorithmic Distance between 5 Sequences..."};
  for (const TRecDistanceRun &run : TDistanceRuns::RunOrder(5))
    expected.push_back(TDistanceRuns::RunName(run));
  ASSERT_EQ(progress.Lines.size(), expected.size());
  for (std::size_t i = 1; i < expected.size(); ++i) {
    const TRecDistanceRun run = TDistanceRuns::RunOrder(5)[i - 1];
    EXPECT_EQ(progress.Lines[i],
              run.Pair ? "Sequence " + std::to_string(run.First) + " + " + std::to_string(run.Second)
                       : "Sequence " + std::to_string(run.First) + ": f" + std::to_string(run.First));
  }
  std::vector<std::int64_t> positions;
  for (std::int64_t p = 0; p <= TAlgorithmicDistance::RunCount(5); ++p)
    positions.push_back(p);
  EXPECT_EQ(progress.Positions, positions);

  TRecordingProgress cancel;
  cancel.StopAtLine = 4; // after "Sequence 2: f2"
  EXPECT_FALSE(distance.Compute(files, {}, defaultSet(), cancel, {}));
  EXPECT_EQ(cancel.Lines.size(), 4u);
  EXPECT_EQ(cancel.Lines.back(), "Sequence 2: f2");
  EXPECT_FALSE(distance.LoadFailed);
}

} // namespace
