// SPDX-License-Identifier: MIT
#pragma once

#include "core/FastaRecords.h"

#include <functional>
#include <string>
#include <vector>

// Splitting FASTA files into one sequence file per record.
namespace FastaSplit {

// The "%SeqName%" value of each record of one file: the first word of its
// header, with every character other than letters, digits, ".", "-" and "_"
// made "_"; "record" and the record's number when that leaves nothing, and
// "_2", "_3" ... after a name that came before in the same file.
std::vector<std::string> RecordNames(const std::vector<TRecFastaRecord> &records);

struct TRecResult {
  int Count = 0;      // files written
  std::string Report; // one line per file written or failed, CR LF after each
};

// Reads every source, writes each record's letters (no header, no line
// break) to the name `target` gives for (source index, record index, record
// name), and calls `written` for each file written. A source that cannot be
// read or a target that cannot be written is reported and skipped.
TRecResult
WriteRecords(const std::vector<std::string> &sources,
             const std::function<std::string(std::size_t, std::size_t, const std::string &)> &target,
             const std::function<void(const std::string &)> &written);

// "N sequence files created: " and the report.
std::string Message(const TRecResult &result);

} // namespace FastaSplit
