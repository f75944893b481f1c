// SPDX-License-Identifier: MIT
#pragma once

#include "core/FastaRecords.h"
#include "core/Sequences.h"

#include <string>
#include <vector>

// How the symbols of a sequence file are read: the character set and, for
// FASTA files, the options that make sense only for sequence letters.
struct TRecSequenceReading {
  TCharacterSet Charset = TCharacterSet::ControlExceptCrLf;
  bool FoldCase = false;     // lower-case letters read as upper case
  std::string Drop;          // letters left out
  bool SplitRecords = false; // each record a sequence of its own

  // A text that names the reading, for cache keys and table heads: two
  // readings that can give different symbols never have the same key.
  std::string Key() const;
};

// The sequences of a file's bytes as they are read: one record (without a
// name) holding the whole file's symbols, or with SplitRecords every record.
// With the FASTA set, gzip-compressed bytes are read decompressed and a file
// that starts with "@" is read as FASTQ (four lines a record). False with
// the reason, naming `fileName`, when the bytes cannot be read so.
bool ReadSequenceBytes(const std::string &fileName, const std::string &bytes,
                       const TRecSequenceReading &reading, std::vector<TRecFastaRecord> &sequences,
                       std::string &error);
