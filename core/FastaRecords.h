// SPDX-License-Identifier: MIT
#pragma once

#include "core/Sequences.h"

#include <string>
#include <vector>

// One record of a FASTA file: the text of its header line after ">" without
// the surrounding blanks, and its sequence letters (CR, LF, blanks and TABs
// dropped). Letters before the first header form a record without a name.
struct TRecFastaRecord {
  std::string Name;
  std::string Text;
};

// The records of FASTA text in file order; ";" lines are comments.
std::vector<TRecFastaRecord> SplitFastaRecords(const std::string &bytes);

// The records of a FASTA file; false with the reason when it cannot be read.
bool ReadFastaRecords(const std::string &fileName, std::vector<TRecFastaRecord> &records, std::string &error);

// The name a record goes by: its header text, or "record N" (N from 1) for a
// record without one.
std::string FastaRecordName(const TRecFastaRecord &record, std::size_t index);
// The record's letters without the bytes of `excluded`.
std::string FastaRecordLetters(const TRecFastaRecord &record, const TByteSet &excluded);
