#include "analysis/SurrogateStatistics.h"

#include "grammar/ComplexityReport.h"
#include "grammar/GrammarCalc.h"

#include <cmath>
#include <limits>
#include <utility>

void SetSignificance(TRecSurrogateStatistics &record) {
  const std::size_t n = record.SurrogateK.size();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::size_t atMost = 0;
  double squares = 0;
  for (std::uint64_t k : record.SurrogateK) {
    atMost += k <= record.Cm;
    const double d = static_cast<double>(k) - record.C;
    squares += d * d;
  }
  record.SD = n > 1 ? std::sqrt(squares / static_cast<double>(n - 1)) : nan;
  record.Z = n > 1 && record.SD > 0 ? (record.C - static_cast<double>(record.Cm)) / record.SD : nan;
  record.P = static_cast<double>(1 + atMost) / static_cast<double>(n + 1);
}

bool TSurrogateStatistics::Run(const std::vector<std::string> &fileNames, const TByteSet &excluded, int count,
                               TProgress &files, TProgress &surrogates) {
  Records.clear();
  TSequence sequence, surrogate;
  sequence.SetExcluded(excluded);
  surrogate.SetExcluded(excluded);
  const auto total = static_cast<std::int64_t>(fileNames.size());
  files.Position(0, total);
  for (std::int64_t i = 0; i < total; ++i) {
    const std::string &fileName = fileNames[i];
    files.Log("Processing " + FileNameOnly(fileName));
    files.Position(i, total);
    surrogates.Position(0, count);
    sequence.LoadFromFile(fileName);
    TGrammar grammar;
    grammar.SetProgress(&files);
    std::uint64_t cm = 0;
    if (grammar.Run(sequence, cm)) {
      double sum = 0;
      std::vector<std::uint64_t> ks;
      for (int c = 1; c <= count; ++c) {
        surrogate.LoadFromString(sequence.RandomText());
        std::uint64_t k = 0;
        if (grammar.Run(surrogate, k))
          sum += static_cast<double>(k);
        ks.push_back(k);
        surrogates.Position(c, count);
      }
      const double mean = count > 0 ? sum / count : 0.0;
      // A sequence of 2 symbols or more always has surrogates with a grammar,
      // so the mean is positive; the guard keeps a division by 0 out of a cell.
      const double r = mean > 0 ? 1.0 - static_cast<double>(cm) / mean : 0.0;
      Records.push_back({FileNameOnly(fileName), r, cm, mean, sequence.Entropy(), sequence.Count,
                         sequence.AlphabetSize, fileName, 0, 0, 0, std::move(ks)});
      SetSignificance(Records.back());
    }
    if (!files.KeepRunning())
      return false;
  }
  return true;
}
