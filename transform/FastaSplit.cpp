// SPDX-License-Identifier: MIT
#include "transform/FastaSplit.h"

#include "core/Globals.h"

#include <map>

namespace FastaSplit {

// Turns FASTA files into one output file per record. WriteRecords reads one source at a time,
// takes the record names from RecordNames and asks the caller's target for the file name, so the
// numbering of repeated names starts afresh with each source. A failure becomes a line of the
// report instead of ending the run, and Message puts the count in front of that report.
std::vector<std::string> RecordNames(const std::vector<TRecFastaRecord> &records) {
  std::vector<std::string> names;
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string name = records[i].Name.substr(0, records[i].Name.find_first_of(" \t"));
    for (char &c : name) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '.' || c == '-' || c == '_';
      if (!plain)
        c = '_';
    }
    if (name.empty() || name == "." || name == "..")
      name = "record" + std::to_string(i + 1);
    // Counts the cleaned name, so a|b and a_b share one count: the first stays a_b, the second
    // becomes a_b_2.
    const int count = ++seen[name];
    names.push_back(count == 1 ? name : name + "_" + std::to_string(count));
  }
  return names;
}

TRecResult
WriteRecords(const std::vector<std::string> &sources,
             const std::function<std::string(std::size_t, std::size_t, const std::string &)> &target,
             const std::function<void(const std::string &)> &written) {
  TRecResult result;
  for (std::size_t s = 0; s < sources.size(); ++s) {
    std::vector<TRecFastaRecord> records;
    std::string error;
    if (!ReadFastaRecords(sources[s], records, error)) {
      result.Report += "ERROR " + error + "\r\n";
      continue;
    }
    const std::vector<std::string> names = RecordNames(records);
    for (std::size_t r = 0; r < records.size(); ++r) {
      const std::string fileName = target(s, r, names[r]);
      // AtomicWriteFile returns true on failure; such a record is neither counted nor passed to
      // written.
      if (AtomicWriteFile(fileName, records[r].Text)) {
        result.Report += "ERROR writing " + fileName + "\r\n";
        continue;
      }
      ++result.Count;
      result.Report += fileName + "\r\n";
      written(fileName);
    }
  }
  return result;
}

std::string Message(const TRecResult &result) {
  return std::to_string(result.Count) + " sequence files created: \r\n\r\n" + result.Report;
}

} // namespace FastaSplit
