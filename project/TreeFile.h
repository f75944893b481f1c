// SPDX-License-Identifier: MIT
#pragma once

#include "core/Failure.h"

#include <string>
#include <vector>

struct TRecTreeSequence {
  std::string Caption;
  std::string Path;
};

struct TRecTreeGroup {
  std::string Caption;
  std::vector<TRecTreeSequence> Sequences;
};

// The companion file of a project: one line per group, then for each of its
// sequences a TAB and the caption, and two TABs and the full file name.
class TTreeFile {
public:
  // What was read; when Error is set, Groups hold what came before it.
  struct TResult {
    std::vector<TRecTreeGroup> Groups;
    std::string Error;
    bool Ok() const { return Error.empty(); }
  };

  // The file's text, every line ending with CR LF.
  static std::string Format(const std::vector<TRecTreeGroup> &groups);
  static TResult Parse(const std::string &text);

  // A missing file reads as a project without groups.
  static TResult Load(const std::string &fileName);
  // Replaces the file atomically.
  static TOutcome Save(const std::string &fileName, const std::vector<TRecTreeGroup> &groups);

  // Without leading and trailing blanks and control characters.
  static std::string Trim(const std::string &text);
};
