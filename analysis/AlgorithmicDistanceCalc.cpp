#include "analysis/AlgorithmicDistanceCalc.h"

#include "core/Globals.h"
#include "grammar/ComplexityReport.h"

#include <ctime>

namespace {

const char *const CrLf = "\r\n";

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
  SingleK.assign(Count, 0);
  PairK.assign(Count, std::vector<std::int64_t>(Count, 0));
  LoadFailed = false;
  WorkSequence = TSequence();
  WorkSequence.SetDefaultExcluded();
  WorkGrammar = TGrammar();
}

bool TAlgorithmicDistance::load(const std::string &fileName, bool append) {
  const bool loaded = append ? WorkSequence.AddFile(fileName) : WorkSequence.LoadFromFile(fileName);
  if (!loaded)
    LoadFailed = true;
  return loaded;
}

bool TAlgorithmicDistance::Compute(const std::vector<std::string> &files,
                                   const std::vector<std::string> &corpusFiles, const TByteSet &excluded,
                                   TProgress &progress, const TRecAnalysisTexts &texts) {
  Prepare(files, texts);
  const std::int64_t total = RunCount(Count);
  std::int64_t done = 0;
  progress.Position(0, total);
  WorkSequence.SetExcluded(excluded);
  WorkGrammar.SetProgress(&progress);
  const bool corpus = !corpusFiles.empty();
  // Every run reads the corpus again: a corpus file that is missing would be
  // reported at every run and give figures for a different corpus, so it
  // stops the computation once, before the first run.
  TSequence corpusCheck;
  corpusCheck.SetExcluded(excluded);
  for (const std::string &name : corpusFiles)
    if (!corpusCheck.AddFile(name)) {
      LoadFailed = true;
      return false;
    }

  progress.Log("Calculating Algorithmic Distance between " + std::to_string(Count) + " Sequences...");
  Report += std::string(CrLf) + "Grammatical Complexity K(x);   Length l(x):" + CrLf;
  for (std::int32_t i = 0; i < Count; ++i) {
    progress.Log("Sequence " + std::to_string(i) + ": " + FileNameOnly(Names[i]));
    if (!load(Names[i], false))
      return false;
    if (corpus)
      WorkSequence.AddFiles(corpusFiles);
    std::uint64_t k = 0;
    if (WorkGrammar.Run(WorkSequence, k)) {
      SingleK[i] = static_cast<std::int64_t>(k);
      Report += "K(" + std::to_string(i) + ") = \t" + std::to_string(SingleK[i]) + " \tl(" + std::to_string(i) +
                ") = \t" + std::to_string(WorkSequence.Count) + CrLf;
    }
    progress.Position(++done, total);
    if (!progress.KeepRunning())
      return false;
  }

  Report += std::string(CrLf) + "Grammatical Complexity K(x+y); Length l(x+y):" + CrLf;
  for (std::int32_t j = 0; j < Count; ++j)
    for (std::int32_t k = j; k < Count; ++k) {
      progress.Log("Sequence " + std::to_string(k) + " + " + std::to_string(j));
      if (!load(Names[k], false))
        return false;
      if (corpus)
        WorkSequence.AddFiles(corpusFiles);
      if (!load(Names[j], true))
        return false;
      if (corpus)
        WorkSequence.AddFiles(corpusFiles);
      std::uint64_t K = 0;
      if (WorkGrammar.Run(WorkSequence, K)) {
        PairK[k][j] = static_cast<std::int64_t>(K);
        Report += "K(" + std::to_string(k) + "+" + std::to_string(j) + ") = \t" + std::to_string(PairK[k][j]) +
                  " \tl(" + std::to_string(k) + "+" + std::to_string(j) + ") = \t" +
                  std::to_string(WorkSequence.Count) + CrLf;
      }
      progress.Position(++done, total);
      if (!progress.KeepRunning())
        return false;
    }

  for (std::int32_t k = 0; k < Count; ++k)
    for (std::int32_t l = k; l < Count; ++l)
      PairK[k][l] = PairK[l][k];

  Report += std::string(CrLf) + "Algorithmic Distance List D(x,y) = K(x|y) + K(y|x)" + CrLf + "D(x,y)\tx\ty" + CrLf;
  for (std::int32_t l = 0; l < Count; ++l)
    for (std::int32_t m = 0; m <= l; ++m)
      Report += std::to_string(Distance(m, l)) + "\t" + FileNameOnly(Names[m]) + "\t" + FileNameOnly(Names[l]) + CrLf;
  return true;
}

std::int64_t TAlgorithmicDistance::Distance(std::int32_t i, std::int32_t j) const {
  if (!valid(i) || !valid(j))
    return 0;
  return (PairK[j][i] - SingleK[j]) + (PairK[i][j] - SingleK[i]);
}

double TAlgorithmicDistance::RelativeDistance(std::int32_t i, std::int32_t j) const {
  if (!valid(i) || !valid(j))
    return 0;
  const std::int64_t joined = PairK[i][j] + PairK[j][i];
  // Two sequences of fewer than 2 symbols together have no grammar: they
  // count as equal rather than as 0 / 0.
  if (joined == 0)
    return 0;
  return 2.0 * static_cast<double>(Distance(i, j)) / static_cast<double>(joined);
}

double TAlgorithmicDistance::Similarity(std::int32_t i, std::int32_t j) const {
  if (!valid(i) || !valid(j))
    return 0;
  return (1.0 - RelativeDistance(i, j)) * 100.0;
}

std::vector<std::vector<std::string>> TAlgorithmicDistance::GridRows(const std::string &decimalSeparator) const {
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
  const std::vector<std::string> empty(Count + 1);
  block("D(x,y)", [&](std::int32_t i, std::int32_t c) { return std::to_string(Distance(i, c)); });
  rows.push_back(empty);
  block("d(x,y)", [&](std::int32_t i, std::int32_t c) { return FormatFloat(RelativeDistance(i, c), decimalSeparator); });
  rows.push_back(empty);
  block("s(x,y)", [&](std::int32_t i, std::int32_t c) { return FormatFloat(Similarity(i, c), decimalSeparator); });
  return rows;
}
