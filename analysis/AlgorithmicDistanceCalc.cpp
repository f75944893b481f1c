// SPDX-License-Identifier: MIT
#include "analysis/AlgorithmicDistanceCalc.h"

#include "analysis/RunPool.h"
#include "core/Globals.h"
#include "grammar/ComplexityReport.h"
#include "core/UserInterface.h"

#include <ctime>

namespace {

// Turns a list of files into pairwise distances measured by grammar complexity, together with a
// text report and a grid of the figures. Compute calls Prepare to size the tables, loads the texts
// on a worker, lets TDistanceRuns make the engine runs and hands them to SetRuns, which fills
// SingleK and PairK and completes the report. The measures only read these tables, so they have
// meaning once SetRuns has mirrored PairK. RelativeDistance builds on Distance and Similarity on
// RelativeDistance; RelativeLower and GridRows lay the values out.
const char *const CrLf = "\r\n";

// A preset DateText goes into the report as it stands; only an empty one asks the clock.
std::string dateText(const TRecAnalysisTexts &texts) {
  return texts.DateText.empty() ? DateTimeToStr(std::time(nullptr)) : texts.DateText;
}

} // namespace

void TAlgorithmicDistance::Prepare(const std::vector<std::string> &files, const TRecAnalysisTexts &texts) {
  Report = texts.Title + CrLf + "Algorithmic Distance " + dateText(texts) + CrLf + CrLf;
  Count = static_cast<std::int32_t>(files.size());
  Report += std::string("Sequences:") + CrLf;
  Names = files;
  for (std::int32_t i = 0; i < Count; ++i)
    Report += std::to_string(i) + ": " + Names[i] + CrLf;
  // Zeros stand for runs not made yet, so after a cancel the tables still have the size that the
  // index checks of the measures assume.
  SingleK.assign(Count, 0);
  PairK.assign(Count, std::vector<std::int64_t>(Count, 0));
  LoadFailed = false;
  EngineRuns = 0;
  CacheHits = 0;
}

bool TAlgorithmicDistance::Compute(const std::vector<std::string> &files,
                                   const std::vector<std::string> &corpusFiles, const TByteSet &excluded,
                                   TProgress &progress, const TRecAnalysisTexts &texts) {
  Prepare(files, texts);
  const std::int64_t total = RunCount(Count);
  progress.Position(0, total);
  // Each file and the corpus are read once, before the first run; a file
  // that is missing stops the computation with the loader's one message.
  TDistanceRuns runs;
  TSequence corpusCheck;
  corpusCheck.SetExcluded(excluded);
  for (const std::string &name : corpusFiles) {
    const bool added = corpusCheck.AddFile(name);
    ShowFailure(corpusCheck.Failure);
    if (!added) {
      LoadFailed = true;
      return false;
    }
  }
  progress.Log("Calculating Algorithmic Distance between " + std::to_string(Count) + " Sequences...");
  // Reading huge files takes seconds: on a worker, while this thread keeps
  // the windows answering.
  bool loaded = false;
  TRunPool::THooks hooks;
  // The worker writes loaded through a reference and the test below reads it, which relies on Run
  // not returning before the work has ended.
  hooks.Work = [&](std::size_t, int) { loaded = runs.Load(files, corpusFiles, excluded); };
  hooks.Idle = [&] { progress.Position(0, total); };
  TRunPool(1).Run(1, hooks);
  if (!loaded) {
    LoadFailed = true;
    return false;
  }
  runs.RunProgress = RunProgress;
  const bool complete = runs.Compute(Threads, Cache, progress, Names);
  // Copied before the test for completeness, so a cancelled computation reports its counters too.
  EngineRuns = runs.EngineRuns;
  CacheHits = runs.CacheHits;
  if (!complete)
    return false;
  SetRuns(runs.Runs);
  return true;
}

void TAlgorithmicDistance::SetRuns(const std::vector<TRecDistanceRun> &runs) {
  Report += std::string(CrLf) + "Grammatical Complexity K(x);   Length l(x):" + CrLf;
  std::size_t r = 0;
  // The single runs must stand at the front of the list: this loop stops at the first pair run,
  // and the second loop goes on from the same r and takes the rest as pairs.
  for (; r < runs.size() && !runs[r].Pair; ++r) {
    const TRecDistanceRun &run = runs[r];
    const std::string i = std::to_string(run.First);
    SingleK[run.First] = static_cast<std::int64_t>(run.Value.K);
    // A run without a grammar still stores its K in the table; only its report line is left out.
    if (run.Value.HasGrammar)
      Report += "K(" + i + ") = \t" + std::to_string(run.Value.K) + " \tl(" + i + ") = \t" +
                std::to_string(run.Value.Length) + CrLf;
  }
  Report += std::string(CrLf) + "Grammatical Complexity K(x+y); Length l(x+y):" + CrLf;
  for (; r < runs.size(); ++r) {
    const TRecDistanceRun &run = runs[r];
    const std::string kj = std::to_string(run.First) + "+" + std::to_string(run.Second);
    PairK[run.First][run.Second] = static_cast<std::int64_t>(run.Value.K);
    if (run.Value.HasGrammar)
      Report += "K(" + kj + ") = \t" + std::to_string(run.Value.K) + " \tl(" + kj + ") = \t" +
                std::to_string(run.Value.Length) + CrLf;
  }

  // Copies the lower triangle, which the pair runs have filled, onto the upper one: with Count 3,
  // PairK[0][2] takes the value of PairK[2][0]. Distance reads both halves, so this has to come
  // before the list below.
  for (std::int32_t k = 0; k < Count; ++k)
    for (std::int32_t l = k; l < Count; ++l)
      PairK[k][l] = PairK[l][k];

  Report +=
      std::string(CrLf) + "Algorithmic Distance List D(x,y) = K(x|y) + K(y|x)" + CrLf + "D(x,y)\tx\ty" + CrLf;
  for (std::int32_t l = 0; l < Count; ++l)
    for (std::int32_t m = 0; m <= l; ++m)
      Report += std::to_string(Distance(m, l)) + "\t" + FileNameOnly(Names[m]) + "\t" +
                FileNameOnly(Names[l]) + CrLf;
}

std::int64_t TAlgorithmicDistance::Distance(std::int32_t i, std::int32_t j) const {
  if (!valid(i) || !valid(j))
    return 0;
  // K(x|y) is taken as the K of the joined text less the K of the given one. With single values 10
  // for i and 12 for j and a joined value of 15, the result is (15 - 12) + (15 - 10) = 8.
  return (PairK[j][i] - SingleK[j]) + (PairK[i][j] - SingleK[i]);
}

std::vector<double> TAlgorithmicDistance::RelativeLower() const {
  std::vector<double> lower;
  // With j outside and i inside, the pairs come out as (0,1), (0,2), (1,2), (0,3), so pair (1,2)
  // lands at 2 * 1 / 2 + 1 = 2.
  for (std::int32_t j = 0; j < Count; ++j)
    for (std::int32_t i = 0; i < j; ++i)
      lower.push_back(RelativeDistance(i, j));
  return lower;
}

double TAlgorithmicDistance::RelativeDistance(std::int32_t i, std::int32_t j) const {
  if (!valid(i) || !valid(j))
    return 0;
  // In the mirrored table this sum is twice the joined K, which the factor 2 below makes up for: a
  // distance of 8 and a joined K of 15 give 2 * 8 / 30 = 0.53.
  const std::int64_t joined = PairK[i][j] + PairK[j][i];
  // Two sequences of fewer than 2 symbols together have no grammar: they
  // count as equal rather than as 0 / 0.
  if (joined == 0)
    return 0;
  return 2.0 * static_cast<double>(Distance(i, j)) / static_cast<double>(joined);
}

double TAlgorithmicDistance::Similarity(std::int32_t i, std::int32_t j) const {
  // The range is checked here as well, because RelativeDistance answers 0 for a bad index and the
  // formula below would turn that into 100.
  if (!valid(i) || !valid(j))
    return 0;
  return (1.0 - RelativeDistance(i, j)) * 100.0;
}

std::vector<std::vector<std::string>>
TAlgorithmicDistance::GridRows(const std::string &decimalSeparator) const {
  std::vector<std::vector<std::string>> rows;
  auto block = [&](const std::string &title, auto cell) {
    std::vector<std::string> head{title};
    for (const std::string &name : Names)
      head.push_back(FileNameOnly(name));
    rows.push_back(head);
    for (std::int32_t i = 0; i < Count; ++i) {
      std::vector<std::string> row{FileNameOnly(Names[i])};
      for (std::int32_t c = 0; c < Count; ++c)
        row.push_back(cell(i, c));
      rows.push_back(row);
    }
  };
  // As wide as a block row, so that the grid stays rectangular: 2 sequences give 11 rows of 3
  // cells.
  const std::vector<std::string> empty(Count + 1);
  block("D(x,y)", [&](std::int32_t i, std::int32_t c) { return std::to_string(Distance(i, c)); });
  rows.push_back(empty);
  block("d(x,y)", [&](std::int32_t i, std::int32_t c) {
    return FormatFloat(RelativeDistance(i, c), decimalSeparator);
  });
  rows.push_back(empty);
  block("s(x,y)",
        [&](std::int32_t i, std::int32_t c) { return FormatFloat(Similarity(i, c), decimalSeparator); });
  return rows;
}
