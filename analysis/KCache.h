// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Names the engine whose K values the cache holds. Change it whenever a
// change of the engine can change a K: old entries are then never read.
inline constexpr const char *KEngineVersion = "fast-grammar 1";

// The outcome of one engine run as the cache and the K tables keep it.
struct TRecKValue {
  bool HasGrammar = false; // false: fewer than 2 symbols, K is 0
  std::uint64_t K = 0;
  std::uint32_t Length = 0;
};

// A folder of K values, one small file per run input, named by the hash of
// the input's symbols and the engine version. Entries are written whole
// (atomically), so an interrupted run leaves only complete entries; an entry
// that does not read back exactly as written is ignored and replaced. Safe
// to use from several threads and several processes at once.
class TKCache {
public:
  explicit TKCache(std::string folder);

  const std::string &Folder() const { return FFolder; }
  // The key of a run input whose SHA-256 (of the symbols) is `inputHash`,
  // read as `reading` says (TRecSequenceReading::Key; empty for the windows,
  // which read with the character set alone).
  static std::string Key(const std::string &inputHash, const std::string &reading = {});

  bool Find(const std::string &key, std::uint32_t length, TRecKValue &value) const;
  // False when the entry could not be written (the run's result stands).
  bool Store(const std::string &key, const TRecKValue &value) const;

  // Stores that failed, e.g. on a full or read-only disk.
  mutable std::atomic<std::uint64_t> StoreFailures{0};

private:
  std::string entryName(const std::string &key) const;
  static std::string entryText(const std::string &key, const TRecKValue &value);

  std::string FFolder;
};
