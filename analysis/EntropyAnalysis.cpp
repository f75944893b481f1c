// SPDX-License-Identifier: MIT
#include "analysis/EntropyAnalysis.h"

#include "grammar/ComplexityReport.h"
#include "core/UserInterface.h"

bool TEntropyAnalysis::Run(const std::vector<std::string> &files, const TByteSet &excluded,
                           TProgress &progress) {
  // A repeated Run keeps no records of the one before.
  Records.clear();
  TSequence sequence;
  sequence.SetExcluded(excluded);
  const auto total = static_cast<std::int64_t>(files.size());
  for (std::int64_t i = 0; i < total; ++i) {
    const std::string &fileName = files[i];
    progress.Log("Processing " + FileNameOnly(fileName));
    // Counts the files already finished, so the last position reported here is total - 1.
    progress.Position(i, total);
    const bool loaded = sequence.LoadFromFile(fileName);
    ShowFailure(sequence.Failure);
    if (loaded)
      Records.push_back(
          {FileNameOnly(fileName), sequence.Count, sequence.AlphabetSize, sequence.Entropy(), fileName});
    // Asked after an unreadable file too. A stop after the last file also returns false, although
    // no file is left to process.
    if (!progress.KeepRunning())
      return false;
  }
  return true;
}
