// SPDX-License-Identifier: MIT
#include "core/FileWatch.h"

namespace {

// Project files are small: their hash costs nothing.
constexpr std::uint64_t CheapToHash = std::uint64_t(16) << 20;

} // namespace

void TFileWatch::Remember(const std::string &fileName) {
  TFileStamp stamp = StampOfFile(fileName);
  std::string content;
  TReadOptions regularOnly;
  regularOnly.AcceptPipes = false;
  if (stamp.Exists && stamp.Size <= CheapToHash && !ReadWholeFile(fileName, content, regularOnly))
    stamp = StampOfFile(fileName, content);
  FStamps[fileName] = stamp;
}

void TFileWatch::Remember(const std::string &fileName, const std::string &content) {
  FStamps[fileName] = StampOfFile(fileName, content);
}

bool TFileWatch::MayReplace(const std::vector<std::string> &fileNames,
                            const std::function<bool(const std::string &question)> &ask) const {
  for (const std::string &name : fileNames) {
    // Only a file holds changes a save could lose: one removed since, or a
    // folder in its place, fails or is written anew without a question.
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      continue;
    const auto known = FStamps.find(name);
    if (known != FStamps.end() && ChangedSince(name, known->second) && !ask(ChangedQuestion(name)))
      return false;
  }
  return true;
}

std::string TFileWatch::ChangedQuestion(const std::string &fileName) {
  return "The file \"" + fileName + "\" was changed by another program since it was read. Replace it?";
}
