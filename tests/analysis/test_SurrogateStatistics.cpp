#include "analysis/SurrogateStatistics.h"
#include "core/Random.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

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

} // namespace
