// SPDX-License-Identifier: MIT
#include "analysis/KCache.h"

#include "analysis/ContentHash.h"
#include "core/Globals.h"

#include <filesystem>
#include <sstream>

TKCache::TKCache(std::string folder) : FFolder(std::move(folder)) {}

std::string TKCache::Key(const std::string &inputHash, const std::string &reading) {
  if (reading.empty())
    return TContentHash::Of(std::string(KEngineVersion) + "\n" + inputHash);
  return TContentHash::Of(std::string(KEngineVersion) + "\n" + reading + "\n" + inputHash);
}

std::string TKCache::entryName(const std::string &key) const {
  return JoinPath(JoinPath(FFolder, key.substr(0, 2)), key);
}

std::string TKCache::entryText(const std::string &key, const TRecKValue &value) {
  return "Quorvant K\t" + key + "\t" + (value.HasGrammar ? std::to_string(value.K) : std::string("-")) +
         "\t" + std::to_string(value.Length) + "\n";
}

bool TKCache::Find(const std::string &key, std::uint32_t length, TRecKValue &value) const {
  std::string entry;
  if (ReadWholeFile(entryName(key), entry, TReadOptions{false}))
    return false;
  // Parse the fields back, then accept only an entry that is exactly what
  // Store writes for this key: a cut or changed byte anywhere shows.
  std::istringstream fields(entry);
  std::string magic, word, kText, lengthText;
  if (!std::getline(fields, magic, '\t') || !std::getline(fields, word, '\t') ||
      !std::getline(fields, kText, '\t') || !std::getline(fields, lengthText, '\n'))
    return false;
  TRecKValue read;
  read.HasGrammar = kText != "-";
  try {
    if (read.HasGrammar)
      read.K = std::stoull(kText);
    const unsigned long long l = std::stoull(lengthText);
    if (l != length)
      return false;
    read.Length = static_cast<std::uint32_t>(l);
  } catch (...) {
    return false;
  }
  if (entry != entryText(key, read))
    return false;
  value = read;
  return true;
}

bool TKCache::Store(const std::string &key, const TRecKValue &value) const {
  std::error_code error;
  std::filesystem::create_directories(JoinPath(FFolder, key.substr(0, 2)), error);
  // Not forced to the disk: a damaged entry is ignored and only recomputed,
  // and thousands of small runs must not wait for the disk each.
  if (AtomicWriteFile(entryName(key), entryText(key, value), false)) {
    ++StoreFailures;
    return false;
  }
  return true;
}
