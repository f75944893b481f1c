// SPDX-License-Identifier: MIT
#include "core/Text.h"

#include <filesystem>

// Independent helpers that pick, replace, join and trim texts and keep no state between calls.
// IfThenText returns a reference to one of its arguments, so a result picked from a temporary must
// be copied before the statement ends.
const std::string &IfThenText(bool flag, const std::string &a, const std::string &b) { return flag ? a : b; }

void ReplaceFirst(const std::string &oldText, const std::string &newText, std::string &s) {
  std::size_t pos = oldText.empty() ? std::string::npos : s.find(oldText);
  if (pos == std::string::npos) {
    s.insert(0, newText);
    return;
  }
  s.replace(pos, oldText.size(), newText);
}

std::string JoinPath(const std::string &folder, const std::string &fileName) {
  if (folder.empty()) {
    // No name, or a current folder that was removed: the name, normalised.
    std::error_code failed;
    std::filesystem::path full = std::filesystem::absolute(fileName, failed);
    return (failed ? std::filesystem::path(fileName) : full).lexically_normal().string();
  }
  if (folder.back() == '/')
    return folder + fileName;
  return folder + "/" + fileName;
}

std::string CleanFolder(const std::string &folder) {
  if (folder.empty())
    return folder;
  std::string clean = std::filesystem::path(folder).lexically_normal().string();
  // Normalising keeps a trailing separator, so "/x/." is already "/x/" here, while "/x" still
  // needs one.
  if (clean.empty() || clean.back() != '/')
    clean += '/';
  return clean;
}

std::string TrimBlanks(const std::string &text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  // A non-blank exists, so the second search succeeds: "  ab " gives 2 and 3, hence length 2.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
