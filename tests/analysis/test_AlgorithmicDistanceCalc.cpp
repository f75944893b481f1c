// SPDX-License-Identifier: MIT
#include "ReferenceK.h"

#include "analysis/AlgorithmicDistanceCalc.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Stops after a given number of engine runs.
class TStopAfter : public TProgress {
public:
  explicit TStopAfter(int runs) : FRuns(runs) {}
  // The decrement comes first, so the call itself is counted: with 3 runs the answers are true,
  // true, false.
  bool KeepRunning() override { return --FRuns > 0; }
  std::vector<std::string> Lines;
  void Log(const std::string &line) override { Lines.push_back(line); }

private:
  int FRuns;
};

TByteSet control() { return ExcludedBytes(TCharacterSet::Control); }

std::uint64_t complexityOf(const std::string &text) {
  bool hasGrammar = false;
  const std::uint64_t k = ReferenceK(text, &hasGrammar);
  // ReferenceK returns 0 for a text without a grammar, so this check keeps such a 0 from being
  // taken for a real expected value.
  EXPECT_TRUE(hasGrammar);
  return k;
}

TEST(AlgorithmicDistance, TwoSequencesGiveTheKnownMeasures) {
  TTempDir dir;
  const std::vector<std::string> files = {dir.Write("x", "abcd"), dir.Write("y", "abcabd")};
  TAlgorithmicDistance distance;
  TProgress progress;
  ASSERT_TRUE(distance.Compute(files, {}, control(), progress, {}));

  // The later values follow from these. D(0,1) is (9 - 4) + (9 - 6) = 8, and D(0,0) is 2 * (6 - 4)
  // = 4. The relative distance divides D by the K of the pair, 8 / 9 here, and the similarity is
  // 100 * (1 - d), so d = 0.5 gives 50.
  EXPECT_EQ(distance.SingleK, (std::vector<std::int64_t>{4, 6}));
  EXPECT_EQ(distance.PairK[0][0], 6); // x x
  EXPECT_EQ(distance.PairK[1][1], 8); // y y
  EXPECT_EQ(distance.PairK[1][0], 9); // y x
  EXPECT_EQ(distance.PairK[0][1], 9);
  EXPECT_EQ(distance.Distance(0, 0), 4);
  EXPECT_EQ(distance.Distance(1, 1), 4);
  EXPECT_EQ(distance.Distance(0, 1), 8);
  EXPECT_EQ(distance.Distance(1, 0), 8);
  EXPECT_DOUBLE_EQ(distance.RelativeDistance(0, 1), 8.0 / 9.0);
  EXPECT_DOUBLE_EQ(distance.RelativeDistance(0, 0), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(distance.RelativeDistance(1, 1), 0.5);
  EXPECT_DOUBLE_EQ(distance.Similarity(1, 1), 50.0);
  // Two sequences have the indexes 0 and 1. An index past the end or below zero gives 0 instead of
  // reading outside the tables.
  EXPECT_EQ(distance.Distance(0, 2), 0);
  EXPECT_EQ(distance.RelativeDistance(-1, 0), 0.0);

  const std::vector<std::vector<std::string>> expected = {
      {"D(x,y)", "x", "y"},
      {"x", "4", "8"},
      {"y", "8", "4"},
      {"", "", ""},
      {"d(x,y)", "x", "y"},
      {"x", "0.666666666666667", "0.888888888888889"},
      {"y", "0.888888888888889", "0.5"},
      {"", "", ""},
      {"s(x,y)", "x", "y"},
      {"x", "33.3333333333333", "11.1111111111111"},
      {"y", "11.1111111111111", "50"},
  };
  EXPECT_EQ(distance.GridRows("."), expected);
}

TEST(AlgorithmicDistance, ReportListsEveryRunAndThePairsInOrder) {
  TTempDir dir;
  const std::vector<std::string> files = {dir.Write("p", "abab"), dir.Write("q", "abcabc"),
                                          dir.Write("r", "aa")};
  TAlgorithmicDistance distance;
  TProgress progress;
  TRecAnalysisTexts texts;
  texts.Title = "Title";
  texts.DateText = "DATE";
  ASSERT_TRUE(distance.Compute(files, {}, control(), progress, texts));

  const std::string head = "Title\r\nAlgorithmic Distance DATE\r\n\r\nSequences:\r\n0: " + files[0] +
                           "\r\n1: " + files[1] + "\r\n2: " + files[2] +
                           "\r\n\r\nGrammatical Complexity K(x);   Length l(x):\r\n";
  ASSERT_EQ(distance.Report.substr(0, head.size()), head);
  // The "x" and "y" in this heading are fixed column titles, while the rows below carry the file
  // names p, q and r.
  const std::string list = "\r\nAlgorithmic Distance List D(x,y) = K(x|y) + K(y|x)\r\nD(x,y)\tx\ty\r\n";
  const std::size_t at = distance.Report.find(list);
  ASSERT_NE(at, std::string::npos);
  std::string expected;
  // Each unordered pair appears once, itself included, ordered by the second index and then by the
  // first. The sum starts with a std::string, so "pqr"[m] is appended as a single character.
  for (auto [m, l] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}})
    expected += std::to_string(distance.Distance(m, l)) + "\t" + "pqr"[m] + "\t" + "pqr"[l] + "\r\n";
  // Comparing everything from the list to the end also proves that nothing follows the last pair.
  EXPECT_EQ(distance.Report.substr(at + list.size()), expected);

  // One line per engine run between the heads, K and length of each.
  EXPECT_NE(distance.Report.find("K(1) = \t" + std::to_string(distance.SingleK[1]) + " \tl(1) = \t6\r\n"),
            std::string::npos);
  EXPECT_NE(distance.Report.find("\r\nGrammatical Complexity K(x+y); Length l(x+y):\r\n"), std::string::npos);
  // The length of a pair is the sum of both texts: "aa" has 2 symbols and "abcabc" has 6, which
  // gives 8.
  EXPECT_NE(
      distance.Report.find("K(2+1) = \t" + std::to_string(distance.PairK[2][1]) + " \tl(2+1) = \t8\r\n"),
      std::string::npos);
  // The grid has three blocks of one heading and n rows, with a blank row between blocks: 3 * (n +
  // 1) + 2 = 3n + 5, so 14 rows for three files.
  EXPECT_EQ(distance.GridRows(".").size(), 3u * 3 + 5);
}

TEST(AlgorithmicDistance, OneFileGivesItsDistanceToItself) {
  TTempDir dir;
  TAlgorithmicDistance distance;
  TProgress progress;
  ASSERT_TRUE(distance.Compute({dir.Write("x", "abcd")}, {}, control(), progress, {}));
  // For a sequence paired with itself both conditional terms are equal, so D is twice the K that
  // the second copy adds.
  EXPECT_EQ(distance.Distance(0, 0), 2 * (distance.PairK[0][0] - distance.SingleK[0]));
  EXPECT_EQ(distance.GridRows(".").size(), 8u);
}

TEST(AlgorithmicDistance, SequencesTooShortForAGrammarNeverDivideByZero) {
  TTempDir dir;
  TAlgorithmicDistance distance;
  TProgress progress;
  // "" and "a": no K alone, and "a" + "" has fewer than 2 symbols too.
  ASSERT_TRUE(distance.Compute({dir.Write("e", ""), dir.Write("a", "a")}, {}, control(), progress, {}));
  EXPECT_EQ(distance.RelativeDistance(0, 1), 0.0);
  // A relative distance of 0 turns into the full similarity, 100 * (1 - 0), even though neither
  // sequence has a K of its own.
  EXPECT_EQ(distance.Similarity(0, 1), 100.0);
  EXPECT_EQ(distance.RelativeDistance(0, 0), 0.0);
  for (const auto &row : distance.GridRows("."))
    for (const std::string &cell : row) {
      // The file names "e" and "a" contain neither word, so a hit could only come from a formatted
      // number.
      EXPECT_EQ(cell.find("nan"), std::string::npos);
      EXPECT_EQ(cell.find("inf"), std::string::npos);
    }
}

TEST(AlgorithmicDistance, CorpusFollowsEverySequence) {
  TTempDir dir;
  const std::string x = "abcab", y = "cabca", c1 = "bbac", c2 = "acca";
  const std::vector<std::string> files = {dir.Write("x", x), dir.Write("y", y)};
  const std::vector<std::string> corpus = {dir.Write("c1", c1), dir.Write("c2", c2)};
  TAlgorithmicDistance distance;
  TProgress progress;
  ASSERT_TRUE(distance.Compute(files, corpus, control(), progress, {}));
  // The corpus files are joined in the order given, and the joined text follows each sequence, so
  // a pair contains it twice. With 5 symbols per sequence and 8 in the corpus, the pair length is
  // 2 * (5 + 8) = 26.
  const std::string c = c1 + c2;
  EXPECT_EQ(distance.SingleK[0], static_cast<std::int64_t>(complexityOf(x + c)));
  EXPECT_EQ(distance.SingleK[1], static_cast<std::int64_t>(complexityOf(y + c)));
  // The first index names the sequence that comes first in the pair, so [1][0] is y before x.
  EXPECT_EQ(distance.PairK[1][0], static_cast<std::int64_t>(complexityOf(y + c + x + c)));
  EXPECT_EQ(distance.PairK[0][0], static_cast<std::int64_t>(complexityOf(x + c + x + c)));
  EXPECT_NE(distance.Report.find("l(1+0) = \t" + std::to_string(2 * (x.size() + c.size())) + "\r\n"),
            std::string::npos);
}

TEST(AlgorithmicDistance, StopsOnCancelAndOnAMissingFile) {
  TTempDir dir;
  const std::vector<std::string> files = {dir.Write("x", "abcd"), dir.Write("y", "abcabd")};
  TAlgorithmicDistance distance;
  TStopAfter stop(3);
  EXPECT_FALSE(distance.Compute(files, {}, control(), stop, {}));
  // Compute returns false for a cancel and for a failed load alike; LoadFailed is what tells a
  // caller which of the two happened.
  EXPECT_FALSE(distance.LoadFailed);
  // Log, then two single runs and one pair run.
  EXPECT_EQ(stop.Lines, (std::vector<std::string>{"Calculating Algorithmic Distance between 2 Sequences...",
                                                  "Sequence 0: x", "Sequence 1: y", "Sequence 0 + 0"}));

  TScriptedUserInterface ui;
  TProgress progress;
  EXPECT_FALSE(distance.Compute({files[0], dir.File("gone")}, {}, control(), progress, {}));
  EXPECT_TRUE(distance.LoadFailed);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Sequence File not found: " + dir.File("gone")}));

  // A missing corpus file is reported once, not at every run.
  ui.Clear();
  // The same object is used again after a failed run, so Compute must not depend on a fresh
  // instance.
  EXPECT_FALSE(distance.Compute(files, {dir.File("gone")}, control(), progress, {}));
  EXPECT_TRUE(distance.LoadFailed);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Sequence File not found: " + dir.File("gone")}));
}

} // namespace
