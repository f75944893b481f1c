// SPDX-License-Identifier: MIT
#pragma once

#include "analysis/DistanceRuns.h"

#include <cstdint>
#include <string>
#include <vector>

// The K values of one shard of a distance computation, as a text file: a
// head that names the computation (engine, the reading of the sequences, the sequence files
// with the hashes of their symbols followed by the corpus, the corpus files
// with the hash of their joined symbols) and the shard, then one line per run with its kind, the two
// sequence numbers, the hashes of the two inputs, K ("-" without grammar)
// and the length. Tables of all shards merge into the whole computation.
class TKTable {
public:
  std::string Engine = KEngineVersion;
  std::string Reading; // how the sequences were read: TRecSequenceReading::Key
  std::vector<std::string> Files;
  std::vector<std::string> FileHashes;
  std::vector<std::string> CorpusFiles;
  std::string CorpusHash;
  std::int32_t Shard = 1; // 1 to Shards
  std::int32_t Shards = 1;
  std::vector<TRecDistanceRun> Runs; // with their K values

  // The run numbers [first, last) of shard `shard` (1-based) of `shards`:
  // contiguous slices of the runs in their fixed order.
  static void Slice(std::size_t runCount, std::int32_t shard, std::int32_t shards, std::size_t &first,
                    std::size_t &last);
  // Parses "I/N" with 1 <= I <= N.
  static bool ParseShard(const std::string &text, std::int32_t &shard, std::int32_t &shards);

  std::string Text() const;
  // False with a reason when the text is not a K table.
  bool Parse(const std::string &text, std::string &error);

  // Whether two tables belong to one computation; `difference` says how not.
  bool SameComputation(const TKTable &other, std::string &difference) const;

  // Checks that `tables` (read from `names`) belong to one computation and
  // hold every run exactly once, and gives the runs in order. False with a
  // message that names the foreign tables, the duplicated and the missing
  // runs.
  static bool Merge(const std::vector<TKTable> &tables, const std::vector<std::string> &names,
                    std::vector<TRecDistanceRun> &runs, std::string &error);
};
