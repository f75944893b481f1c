// SPDX-License-Identifier: MIT
#pragma once

#include "core/FileIO.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The files a window read or wrote, as they were then, so that a save does
// not overwrite what another program (or another window) wrote since.
class TFileWatch {
public:
  // Notes `fileName` as it is now (also when it does not exist); `content`,
  // what was just read or written, gives the hash without reading it again.
  void Remember(const std::string &fileName);
  void Remember(const std::string &fileName, const std::string &content);
  void Forget() { FStamps.clear(); }

  // Whether replacing each of `fileNames` is safe: true when none changed
  // since it was remembered (names never remembered, and files that are
  // gone or are no longer regular files, count as unchanged) or
  // `ask` says yes to the question about each changed one. False: write
  // nothing.
  bool MayReplace(const std::vector<std::string> &fileNames,
                  const std::function<bool(const std::string &question)> &ask) const;

  // "The file "NAME" was changed by another program since it was read. Replace it?"
  static std::string ChangedQuestion(const std::string &fileName);

private:
  std::map<std::string, TFileStamp> FStamps;
};
