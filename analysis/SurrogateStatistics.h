// SPDX-License-Identifier: MIT
#pragma once

#include "core/Progress.h"
#include "core/Sequences.h"
#include "core/Shuffle.h"

#include <functional>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One row of the algorithmic redundancy table.
struct TRecSurrogateStatistics {
  std::string Name;     // file name without folder
  double R = 0;         // algorithmic redundancy 1 - Cm / <C>
  std::uint64_t Cm = 0; // grammatical complexity of the sequence
  double C = 0;         // mean grammatical complexity of the surrogates
  double H = 0;         // normalised entropy of the sequence
  std::uint32_t Length = 0;
  std::uint32_t AlphabetSize = 0;
  std::string Path;
  // How far Cm lies from the surrogates: the sample standard deviation of
  // their K (NaN for one surrogate), z = (<C> - Cm) / SD (NaN when SD is 0)
  // and the empirical p-value (1 + #{K_i <= Cm}) / (N + 1).
  double SD = 0;
  double Z = 0;
  double P = 0;
  std::vector<std::uint64_t> SurrogateK; // K of each surrogate, in order
};

// Fills SD, Z and P of `record` from its Cm, C and SurrogateK.
void SetSignificance(TRecSurrogateStatistics &record);

// The complexity of each sequence against the mean complexity of random
// surrogates of it, texts that keep what `Preserve` names. A file that cannot
// be read or has fewer than 2 symbols gets no record; one too short for the
// choice gets none either, and a line in TooShort.
class TSurrogateStatistics {
public:
  std::vector<TRecSurrogateStatistics> Records;
  // Worker threads for the engine runs of each file (0: one per core); the
  // figures do not depend on it.
  int Threads = 0;
  // When not empty: the sequences themselves (name, text), one for each of
  // the file names, such as the records of a FASTA file; each is taken as it
  // is and recorded under its name.
  std::vector<std::pair<std::string, std::string>> Texts;
  TPreserve Preserve = TPreserve::Symbols;
  // "name: reason" of every sequence too short for Preserve, in order.
  std::vector<std::string> TooShort;
  // When set: told every surrogate as it is drawn, in order, with the index
  // of its file or text, its number from 1 and its text; on the workers'
  // threads, one call at a time.
  std::function<void(std::size_t, int, const std::string &)> Drawn;
  // When set: told on the calling thread, out of count * SurrogateSteps, how
  // far the surrogates of the current file have come: SurrogateSteps for each
  // one finished and the part made of each engine run under way, so that it
  // moves during the runs of a huge sequence. It starts at 0 for each file
  // and never goes back within one.
  TProgress *RunProgress = nullptr;
  static constexpr std::int64_t SurrogateSteps = 1000;

  // `files` reports per file (log, global position, KeepRunning after each
  // file and its surrogates), `surrogates` the surrogates of a file finished
  // (out of count); the engine's texts go to `files`. False after a cancel.
  bool Run(const std::vector<std::string> &fileNames, const TByteSet &excluded, int count, TProgress &files,
           TProgress &surrogates);
};
