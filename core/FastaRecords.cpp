// SPDX-License-Identifier: MIT
#include "core/FastaRecords.h"

#include "core/Globals.h"
#include "core/Sequences.h"

#include <cerrno>
#include <cstring>

// Cuts FASTA text into records in one pass over its lines, then names them and filters their
// letters on request. ReadFastaRecords loads the whole file first and hands its bytes to
// SplitFastaRecords, which does no file access itself.
std::vector<TRecFastaRecord> SplitFastaRecords(const std::string &bytes) {
  std::vector<TRecFastaRecord> records;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos)
      end = bytes.size();
    const std::string line = bytes.substr(pos, end - pos);
    // Steps over one line-end byte only. After CR LF the next line starts at the LF and is empty,
    // so it is skipped below.
    pos = end + 1;
    if (line.empty())
      continue;
    if (line[0] == ';')
      continue;
    if (line[0] == '>') {
      records.push_back({TrimBlanks(line.substr(1)), {}});
      continue;
    }
    std::string letters;
    for (char c : line)
      if (c != ' ' && c != '\t')
        letters += c;
    if (letters.empty())
      continue;
    // Only a line with letters opens a nameless record, so leading blank lines add none.
    if (records.empty())
      records.push_back({});
    records.back().Text += letters;
  }
  return records;
}

bool ReadFastaRecords(const std::string &fileName, std::vector<TRecFastaRecord> &records,
                      std::string &error) {
  std::string bytes;
  const int code = ErrorOf(ReadWholeFile(fileName, bytes));
  if (code == EISDIR)
    error = fileName + " is a folder";
  else if (code == ENODEV || code == ESPIPE)
    error = SequenceReadMessage(fileName, code);
  else if (code != 0)
    error = "Cannot read " + fileName + ": " + std::strerror(code);
  if (code != 0)
    return false;
  // Reached only after a full read; on failure the caller's records stay as they were.
  records = SplitFastaRecords(bytes);
  return true;
}

std::string FastaRecordName(const TRecFastaRecord &record, std::size_t index) {
  return record.Name.empty() ? "record " + std::to_string(index + 1) : record.Name;
}

std::string FastaRecordLetters(const TRecFastaRecord &record, const TByteSet &excluded) {
  std::string letters;
  for (char c : record.Text)
    if (!excluded.test(static_cast<unsigned char>(c)))
      letters += c;
  return letters;
}
