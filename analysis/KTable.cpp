// SPDX-License-Identifier: MIT
#include "analysis/KTable.h"

#include "core/Globals.h"

#include <map>
#include <sstream>

namespace {

// Version 2 names the whole reading (character set, case folding, dropped
// letters, records) instead of the character set alone.
const char *const Magic = "Quorvant K table\t2";
// The first line of a table up to its version. Parse uses it to tell a table of another version
// from a file that is no K table at all.
const char *const OldMagic = "Quorvant K table\t";

// Splits into at most maxFields parts; the last part takes the rest of the line with any tabs in
// it. With 4 fields, a file line whose name contains a tab still gives the whole name. A line with
// too few tabs gives fewer parts, but there is at least one even for an empty line.
std::vector<std::string> splitTabs(const std::string &line, std::size_t maxFields) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  while (fields.size() + 1 < maxFields) {
    const std::size_t tab = line.find('\t', from);
    if (tab == std::string::npos)
      break;
    fields.push_back(line.substr(from, tab - from));
    from = tab + 1;
  }
  fields.push_back(line.substr(from));
  return fields;
}

// Accepts digits only, so signs, spaces and an empty field are refused before the conversion and
// an accepted value is not negative.
bool toInt(const std::string &text, std::int64_t &value) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
         TryStrToInt(text, value);
}

bool isHash(const std::string &text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Names a list of runs, the first few of them in full.
std::string runList(const std::vector<TRecDistanceRun> &runs) {
  std::string text;
  // Of 12 runs the first 10 are named, followed by " and 2 more".
  const std::size_t shown = std::min<std::size_t>(runs.size(), 10);
  for (std::size_t i = 0; i < shown; ++i)
    text += (i ? ", " : "") + TDistanceRuns::RunName(runs[i]);
  if (runs.size() > shown)
    text += " and " + std::to_string(runs.size() - shown) + " more";
  return text;
}

} // namespace

// Shards count from 1. Each slice ends where the next begins, so together they cover every run
// once: 10 runs in 3 shards give [0, 3), [3, 6) and [6, 10). With more shards than runs some
// slices are empty.
void TKTable::Slice(std::size_t runCount, std::int32_t shard, std::int32_t shards, std::size_t &first,
                    std::size_t &last) {
  const auto n = static_cast<unsigned long long>(runCount);
  first = static_cast<std::size_t>(n * static_cast<unsigned long long>(shard - 1) / shards);
  last = static_cast<std::size_t>(n * static_cast<unsigned long long>(shard) / shards);
}

// Reads "2/3" as shard 2 of 3. "0/3", "4/3" and "2/3/1" are refused, the last because "3/1" is not
// all digits. The outputs are set only on success.
bool TKTable::ParseShard(const std::string &text, std::int32_t &shard, std::int32_t &shards) {
  const std::size_t slash = text.find('/');
  std::int64_t i = 0, n = 0;
  if (slash == std::string::npos || !toInt(text.substr(0, slash), i) || !toInt(text.substr(slash + 1), n) ||
      n < 1 || n > 1000000 || i < 1 || i > n)
    return false;
  shard = static_cast<std::int32_t>(i);
  shards = static_cast<std::int32_t>(n);
  return true;
}

// Parse expects exactly this order of lines, and each list is preceded by its count, so a change
// here needs the same change there and a new version in Magic.
std::string TKTable::Text() const {
  std::string text = std::string(Magic) + "\n";
  text += "engine\t" + Engine + "\n";
  text += "reading\t" + Reading + "\n";
  text += "shard\t" + std::to_string(Shard) + "\t" + std::to_string(Shards) + "\n";
  text += "files\t" + std::to_string(Files.size()) + "\n";
  // The name comes last because only the last field may contain tabs.
  for (std::size_t i = 0; i < Files.size(); ++i)
    text += "file\t" + std::to_string(i) + "\t" + FileHashes[i] + "\t" + Files[i] + "\n";
  text += "corpus\t" + std::to_string(CorpusFiles.size()) + "\t" + CorpusHash + "\n";
  for (const std::string &name : CorpusFiles)
    text += "corpusfile\t" + name + "\n";
  text += "runs\t" + std::to_string(Runs.size()) + "\n";
  // Each run repeats the hashes of its inputs, which lets Parse check that its indices still point
  // at the same contents. A "-" for K keeps a run without a grammar apart from a K of 0.
  for (const TRecDistanceRun &run : Runs)
    text += std::string(run.Pair ? "pair" : "single") + "\t" + std::to_string(run.First) + "\t" +
            std::to_string(run.Second) + "\t" + FileHashes[run.First] + "\t" + FileHashes[run.Second] + "\t" +
            (run.Value.HasGrammar ? std::to_string(run.Value.K) : std::string("-")) + "\t" +
            std::to_string(run.Value.Length) + "\n";
  text += "end\n";
  return text;
}

// Reads the lines in the order Text writes them and stops at the first one that does not fit. The
// members are filled along the way, so after false the table is partly read and only error is of
// use. The messages are written to follow the table's name.
bool TKTable::Parse(const std::string &text, std::string &error) {
  std::istringstream in(text);
  std::string line;
  std::size_t lineNumber = 0;
  // Takes the next line, which must begin with `word` and have `fields` parts. As splitTabs leaves
  // surplus tabs in the last part, the count only catches lines that are too short.
  auto next = [&](const std::string &word, std::size_t fields, std::vector<std::string> &parts) {
    ++lineNumber;
    if (!std::getline(in, line)) {
      error = "ends before its \"" + word + "\" line";
      return false;
    }
    parts = splitTabs(line, fields);
    if (parts.size() != fields || parts[0] != word) {
      error = "line " + std::to_string(lineNumber) + " is not a \"" + word + "\" line";
      return false;
    }
    return true;
  };
  auto number = [&](const std::string &field, std::int64_t &value) {
    if (toInt(field, value))
      return true;
    error = "line " + std::to_string(lineNumber) + ": \"" + field + "\" is not a number";
    return false;
  };

  ++lineNumber;
  if (!std::getline(in, line) || line != Magic) {
    // Finding the prefix at position 0 means the line starts with it; what follows is the version
    // shown in the message.
    error = line.rfind(OldMagic, 0) == 0
                ? "is a K table of another version (" + line.substr(std::string(OldMagic).size()) +
                      ") of quorvant-cli; compute its shard again with this version"
                : "is not a K table of quorvant-cli distance --shard";
    return false;
  }
  std::vector<std::string> f;
  std::int64_t a = 0, b = 0;
  if (!next("engine", 2, f))
    return false;
  Engine = f[1];
  if (!next("reading", 2, f))
    return false;
  Reading = f[1];
  if (!next("shard", 3, f) || !number(f[1], a) || !number(f[2], b))
    return false;
  if (b < 1 || a < 1 || a > b) {
    error = "line " + std::to_string(lineNumber) + ": no shard " + f[1] + " of " + f[2];
    return false;
  }
  Shard = static_cast<std::int32_t>(a);
  Shards = static_cast<std::int32_t>(b);
  if (!next("files", 2, f) || !number(f[1], a))
    return false;
  Files.clear();
  FileHashes.clear();
  for (std::int64_t i = 0; i < a; ++i) {
    if (!next("file", 4, f) || !number(f[1], b))
      return false;
    // Runs refer to files by index, so the written indices must count up from 0 without a gap.
    if (b != i || !isHash(f[2])) {
      error = "line " + std::to_string(lineNumber) + " is not file " + std::to_string(i) + " with its hash";
      return false;
    }
    FileHashes.push_back(f[2]);
    Files.push_back(f[3]);
  }
  if (!next("corpus", 3, f) || !number(f[1], a))
    return false;
  CorpusHash = f[2];
  CorpusFiles.clear();
  for (std::int64_t i = 0; i < a; ++i) {
    if (!next("corpusfile", 2, f))
      return false;
    CorpusFiles.push_back(f[1]);
  }
  if (!next("runs", 2, f) || !number(f[1], a))
    return false;
  Runs.clear();
  const auto n = static_cast<std::int64_t>(Files.size());
  for (std::int64_t i = 0; i < a; ++i) {
    ++lineNumber;
    if (!std::getline(in, line)) {
      error = "ends after " + std::to_string(i) + " of its " + std::to_string(a) + " runs";
      return false;
    }
    f = splitTabs(line, 7);
    std::int64_t first = 0, second = 0, k = 0, length = 0;
    // There is a first part even on an empty line, so this needs no check of the size; the other
    // parts are read only after the size test below.
    const bool pair = f[0] == "pair";
    // A pair needs first >= second and a single needs both equal, as in RunOrder: "pair 1 3" is
    // refused, "pair 3 1" is accepted. Merge looks each run up in that order and counts on finding
    // it. The limit on the length keeps the later cast to 32 bits exact.
    if (f.size() != 7 || (!pair && f[0] != "single") || !toInt(f[1], first) || !toInt(f[2], second) ||
        first >= n || second >= n || (pair ? first < second : first != second) ||
        (f[5] != "-" && !toInt(f[5], k)) || !toInt(f[6], length) || length > 0xFFFFFFFFll) {
      error = "line " + std::to_string(lineNumber) + " is not a run";
      return false;
    }
    // Catches a run line that has valid indices but was made from other contents than the files
    // listed above it.
    if (f[3] != FileHashes[first] || f[4] != FileHashes[second]) {
      error = "line " + std::to_string(lineNumber) + ": the hashes of its inputs are not those of its files";
      return false;
    }
    TRecDistanceRun run{pair, static_cast<std::int32_t>(first), static_cast<std::int32_t>(second), {}};
    // For "-" k was never set, so K is 0 as in a fresh run without a grammar.
    run.Value.HasGrammar = f[5] != "-";
    run.Value.K = static_cast<std::uint64_t>(k);
    run.Value.Length = static_cast<std::uint32_t>(length);
    Runs.push_back(run);
  }
  ++lineNumber;
  // The last line shows that the table was written to its end.
  if (!std::getline(in, line) || line != "end" || std::getline(in, line)) {
    error = "is cut off or has lines after its runs";
    return false;
  }
  return true;
}

// Names only the first difference, seen from this table. Shard and Runs are not compared, since
// these are what the tables of one computation differ in.
bool TKTable::SameComputation(const TKTable &other, std::string &difference) const {
  if (Engine != other.Engine)
    difference = "engine \"" + other.Engine + "\" instead of \"" + Engine + "\"";
  else if (Reading != other.Reading)
    difference = "reading \"" + other.Reading + "\" instead of \"" + Reading + "\"";
  else if (Files != other.Files)
    difference = "other sequence files";
  // A file's hash covers the corpus joined to it: the corpus is told first.
  else if (CorpusFiles != other.CorpusFiles || CorpusHash != other.CorpusHash)
    difference = "another corpus";
  else if (FileHashes != other.FileHashes)
    difference = "the same files with other contents";
  else if (Shards != other.Shards)
    difference = std::to_string(other.Shards) + " shards instead of " + std::to_string(Shards);
  else
    return true;
  return false;
}

// Puts the runs of all shards into the order of RunOrder, whatever the order of the tables. It
// succeeds only when every run is supplied exactly once; otherwise error lists the duplicates and
// gaps, and `runs` may be partly filled. names[t] is the name of tables[t] in the messages.
bool TKTable::Merge(const std::vector<TKTable> &tables, const std::vector<std::string> &names,
                    std::vector<TRecDistanceRun> &runs, std::string &error) {
  if (tables.empty()) {
    error = "no K table given";
    return false;
  }
  std::string foreign;
  // Comparing with the first table is enough, because tables that equal it also equal each other.
  // All foreign tables are collected, so that one message names them all.
  for (std::size_t t = 1; t < tables.size(); ++t) {
    std::string difference;
    if (!tables[0].SameComputation(tables[t], difference))
      foreign += "\n  " + names[t] + " belongs to another computation than " + names[0] + ": " + difference;
  }
  if (!foreign.empty()) {
    error = "the K tables do not belong to one computation:" + foreign;
    return false;
  }

  const std::vector<TRecDistanceRun> order =
      TDistanceRuns::RunOrder(static_cast<std::int32_t>(tables[0].Files.size()));
  // Position of each run in the fixed order.
  std::map<std::pair<int, std::pair<std::int32_t, std::int32_t>>, std::size_t> position;
  for (std::size_t r = 0; r < order.size(); ++r)
    position[{order[r].Pair, {order[r].First, order[r].Second}}] = r;
  // The table that supplied each run, or -1 while none has.
  std::vector<int> from(order.size(), -1);
  runs = order;
  std::string duplicated;
  std::size_t duplicates = 0;
  std::map<std::int32_t, std::string> shardSeen;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    // The same shard given twice gets its own line, which explains the duplicated runs listed
    // after it and also shows a repeated shard that has no runs.
    const auto seen = shardSeen.find(tables[t].Shard);
    if (seen != shardSeen.end() && duplicates < 10)
      duplicated += "\n  shard " + std::to_string(tables[t].Shard) + "/" + std::to_string(tables[t].Shards) +
                    " is given twice: " + seen->second + " and " + names[t];
    // emplace does not replace an existing entry, so later messages keep naming the first table of
    // that shard.
    shardSeen.emplace(tables[t].Shard, names[t]);
    for (const TRecDistanceRun &run : tables[t].Runs) {
      // at() throws for a run outside the order. The checks in Parse and the equal file lists
      // established above rule that out for parsed tables.
      const std::size_t r = position.at({run.Pair, {run.First, run.Second}});
      // The value that came first stays, even if the second is equal; any duplicate makes the
      // merge fail. Counting goes on past the tenth, but only ten are spelled out.
      if (from[r] >= 0) {
        if (++duplicates <= 10)
          duplicated +=
              "\n  run " + TDistanceRuns::RunName(run) + " is in both " + names[from[r]] + " and " + names[t];
        continue;
      }
      from[r] = static_cast<int>(t);
      runs[r].Value = run.Value;
    }
  }
  if (duplicates > 10)
    duplicated += "\n  and " + std::to_string(duplicates - 10) + " more duplicated runs";
  std::vector<TRecDistanceRun> missing;
  for (std::size_t r = 0; r < order.size(); ++r)
    if (from[r] < 0)
      missing.push_back(order[r]);
  std::string absent;
  if (!missing.empty()) {
    std::string shards;
    // Shards without a table explain most gaps at a glance. The list stays empty when every shard
    // is there and a table itself lacks runs, and then the note is left out.
    for (std::int32_t s = 1; s <= tables[0].Shards; ++s)
      if (!shardSeen.count(s))
        shards += (shards.empty() ? "" : ", ") + std::to_string(s) + "/" + std::to_string(tables[0].Shards);
    absent = "\n  " + std::to_string(missing.size()) + " runs are missing: " + runList(missing);
    if (!shards.empty())
      absent += " (no table of shard " + shards + ")";
  }
  // Both kinds of trouble are reported together, so that one attempt shows everything that is to
  // be computed again or left out.
  if (!duplicated.empty() || !absent.empty()) {
    error = "the K tables do not cover every run exactly once:" + duplicated + absent;
    return false;
  }
  return true;
}
