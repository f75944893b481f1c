// SPDX-License-Identifier: MIT
#include "transform/SurrogateFiles.h"

#include "core/Globals.h"
#include "core/Progress.h"
#include "core/UserInterface.h"

#include <filesystem>

namespace {

std::string withoutFolder(const std::string &fileName) {
  return std::filesystem::path(fileName).filename().string();
}

} // namespace

TSurrogateFiles::TRecResult TSurrogateFiles::WriteSurrogates(
    const std::vector<std::string> &sources, const TByteSet &excluded, int count, TPreserve preserve,
    const std::function<std::string(std::size_t, int)> &targetName,
    const std::function<void(const std::string &)> &registerFile, TProgress &progress) {
  progress.Status(0, "Generating Surrogates");
  TSequence sequence;
  // The exclusion set is given once, before the first load, because the same object serves all the
  // sources in turn.
  sequence.SetExcluded(excluded);
  TRecResult result;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    progress.Status(1, "From " + withoutFolder(sources[i]));
    const bool loaded = sequence.LoadFromFile(sources[i]);
    // Called before the test of loaded, so a failure is shown ahead of the skip.
    ShowFailure(sequence.Failure);
    if (!loaded) {
      result.Report += "Couldn't load " + sources[i] + "\r\n";
      continue;
    }
    // Tested before any target name is asked for, so a short source leaves result.Count alone.
    if (sequence.Count < PreserveMinimum(preserve)) {
      result.Report += sources[i] + ": " + TShuffle::TooShortMessage(sequence.Count, preserve) + "\r\n";
      continue;
    }
    std::string text;
    // A count of 3 runs j through 1, 2 and 3; a count below 1 writes nothing.
    for (int j = 1; j <= count; ++j) {
      std::string target = targetName(i, j);
      progress.Status(2, "To " + withoutFolder(target));
      TShuffle::SurrogateText(sequence, preserve, text);
      int code = ErrorOf(WriteTextFile(text, target));
      if (code != 0) {
        result.Report += "IO Error " + std::to_string(code) + " in " + target + "\r\n";
        // Registration and counting follow only a successful write: if the second of three fails,
        // Count is 2 and the report still has three lines.
        continue;
      }
      registerFile(target);
      result.Report += target + "\r\n";
      ++result.Count;
    }
  }
  return result;
}

std::string TSurrogateFiles::Message(const TRecResult &result) {
  return std::to_string(result.Count) + " surrogate sequence files created: \r\n\r\n" + result.Report;
}
