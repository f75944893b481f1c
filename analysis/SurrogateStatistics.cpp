#include "analysis/SurrogateStatistics.h"

#include "grammar/ComplexityReport.h"
#include "grammar/GrammarCalc.h"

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
      for (int c = 1; c <= count; ++c) {
        surrogate.LoadFromString(sequence.RandomText());
        std::uint64_t k = 0;
        if (grammar.Run(surrogate, k))
          sum += static_cast<double>(k);
        surrogates.Position(c, count);
      }
      const double mean = count > 0 ? sum / count : 0.0;
      // A sequence of 2 symbols or more always has surrogates with a grammar,
      // so the mean is positive; the guard keeps a division by 0 out of a cell.
      const double r = mean > 0 ? 1.0 - static_cast<double>(cm) / mean : 0.0;
      Records.push_back({FileNameOnly(fileName), r, cm, mean, sequence.Entropy(), sequence.Count,
                         sequence.AlphabetSize, fileName});
    }
    if (!files.KeepRunning())
      return false;
  }
  return true;
}
