// SPDX-License-Identifier: MIT
#include "cli/CliAnalysisInput.h"

#include "cli/CliCommands.h"
#include "analysis/SymbolStatistics.h"
#include "core/Globals.h"
#include "grammar/ComplexityReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

// Turns reading options and file names from the command line into named sequences. ReadingOptions
// fills a TRecSequenceReading, CollectInputs makes an entry for each file or record and refuses
// equal names, and LoadInputSequence gives an entry's symbols to a TSequence. A whole file named
// by its path or file name is entered unread and loaded only when needed; files split into records
// or named by a header are read at once. The option functions return their message in `error`,
// while the reading functions report through CliFail and return false.
const char *const CharsetHelp =
    "  --charset SET       bytes that are not symbols:\n"
    "                        default  control codes 0..31 except CR and LF\n"
    "                                 (the default)\n"
    "                        control  control codes 0..31\n"
    "                        none     no byte is excluded\n"
    "                        fasta    FASTA files: lines that begin with \">\" or\n"
    "                                 \";\" are skipped, CR, LF, blanks and TABs\n"
    "                                 are not symbols; the records of a file\n"
    "                                 make one sequence; gzip files are read\n"
    "                                 decompressed, FASTQ files (four lines a\n"
    "                                 record, the first beginning with \"@\")\n"
    "                                 by their sequence lines\n";

const char *const ReadingHelp =
    "  --fold-case         with --charset fasta: read lower-case letters as upper\n"
    "                      case (soft-masked genomes)\n"
    "  --drop CHARS        with --charset fasta: leave the letters CHARS out (after\n"
    "                      --fold-case), for example N- for unknown bases and gaps\n";

const char *const NamesHelp =
    "  --names HOW         how inputs are named: file (the file name without folder,\n"
    "                      the default for files), path (as given), header (the\n"
    "                      whole header line, the default for records) or id (the\n"
    "                      header's first word); a whole file named by header or id\n"
    "                      takes its first record's; two inputs of the same name are\n"
    "                      refused\n";

// The fallback is looked up just like a given name, so it must be one that CharacterSetFromName
// knows.
bool CharsetOption(const TCliArgs &options, TCharacterSet &set, std::string &error,
                   const std::string &fallback) {
  const std::string name = options.Value("charset", fallback);
  if (CharacterSetFromName(name, set))
    return true;
  error = "unknown character set \"" + name + "\" (default, control, none or fasta)";
  return false;
}

void DeclareReadingOptions(TCliArgs &options, bool manyInputs) {
  options.Option("charset").Flag("fold-case").Option("drop");
  if (manyInputs)
    options.Flag("split-records").Option("names");
}

bool ReadingOptions(const TCliArgs &options, TRecSequenceReading &reading, std::string &error,
                    const std::string &charsetFallback) {
  if (!CharsetOption(options, reading.Charset, error, charsetFallback))
    return false;
  reading.FoldCase = options.Has("fold-case");
  reading.Drop = options.Value("drop");
  reading.SplitRecords = options.Has("split-records");
  // Asks whether --drop was given, not whether it has letters, so an empty --drop needs the fasta
  // set too.
  if ((reading.FoldCase || options.Has("drop")) && reading.Charset != TCharacterSet::Fasta) {
    error = "--fold-case and --drop read sequence letters: they need --charset fasta";
    return false;
  }
  // Parsed only to refuse a wrong --names early. The value is dropped here, so a command that
  // needs it calls NamesOption itself.
  TInputNames names;
  return NamesOption(options, names, error);
}

// Without the option, and also after a wrong value, `names` is Default; only the wrong value
// returns false.
bool NamesOption(const TCliArgs &options, TInputNames &names, std::string &error) {
  static const std::map<std::string, TInputNames> choices = {{"file", TInputNames::File},
                                                             {"path", TInputNames::Path},
                                                             {"header", TInputNames::Header},
                                                             {"id", TInputNames::Id}};
  names = TInputNames::Default;
  if (!options.Has("names"))
    return true;
  auto it = choices.find(options.Value("names"));
  if (it == choices.end()) {
    error = "--names takes file, path, header or id";
    return false;
  }
  names = it->second;
  return true;
}

bool ReadInputBytes(const std::string &command, const std::string &fileName, std::string &bytes,
                    const std::string &failText) {
  // Kept for the whole run of the program, because a second read of standard input would find it
  // already used up. It is set before the read, so a failed read counts too.
  static bool stdinRead = false;
  int code = 0;
  if (fileName == "-") {
    if (stdinRead) {
      CliFail(command, "standard input (-) can be read only once");
      return false;
    }
    stdinRead = true;
    code = ErrorOf(ReadWholeDescriptor(0, bytes));
  } else {
    code = ErrorOf(ReadWholeFile(fileName, bytes));
  }
  if (code == 0)
    return true;
  // A caller's own text replaces all the specific ones below.
  if (!failText.empty())
    CliFail(command, failText, code);
  else if (code == EISDIR)
    CliFail(command, fileName + " is a folder, not a sequence file");
  else if (code == ENODEV)
    CliFail(command, "Not a sequence file (a device): " + fileName);
  else if (code == ENOENT || code == ENOTDIR)
    CliFail(command, "Sequence File not found: " + fileName, code);
  else if (code == ENOMEM)
    CliFail(command, "Not enough memory to load " + fileName);
  else
    CliFail(command, "Cannot read " + fileName, code);
  return false;
}

bool ReadInputSequences(const std::string &command, const std::string &fileName,
                        const TRecSequenceReading &reading, std::vector<TRecFastaRecord> &sequences) {
  std::string bytes, error;
  if (!ReadInputBytes(command, fileName, bytes))
    return false;
  if (ReadSequenceBytes(fileName, bytes, reading, sequences, error))
    return true;
  CliFail(command, error);
  return false;
}

namespace {

// Without a blank or TAB the search gives npos and substr takes everything: "chr1 test" gives
// "chr1", and "chr1" stays as it is.
std::string firstWord(const std::string &header) { return header.substr(0, header.find_first_of(" \t")); }

// For data/a.fa with the first header "chr1 test", Path gives data/a.fa, File a.fa and Id chr1.
// Under Header or Id a whole file without a header falls back to its file name, while a record
// without one is named by FastaRecordName, which gets its index.
std::string inputName(TInputNames names, const std::string &path, const TRecFastaRecord &record,
                      std::size_t index, bool isRecord) {
  switch (names) {
  case TInputNames::Path: return path;
  case TInputNames::File: return FileNameOnly(path);
  case TInputNames::Id:
    return record.Name.empty() ? (isRecord ? FastaRecordName(record, index) : FileNameOnly(path))
                               : firstWord(record.Name);
  case TInputNames::Header:
  case TInputNames::Default: break;
  }
  if (!isRecord && (names == TInputNames::Default || record.Name.empty()))
    return FileNameOnly(path);
  return FastaRecordName(record, index);
}

} // namespace

// A file that cannot be read is reported, sets `failed` and is skipped, so the others can still
// run. `failed` is never cleared here, so the caller must start with false. Two equal names return
// false and end the command's input as a whole.
bool CollectInputs(const std::string &command, const std::vector<std::string> &files,
                   const TRecSequenceReading &reading, TInputNames names, std::vector<TRecCliInput> &inputs,
                   bool &failed) {
  inputs.clear();
  const bool byHeader = names == TInputNames::Header || names == TInputNames::Id;
  for (const std::string &path : files) {
    // The name needs nothing from the file's contents, so the entry is made unread; a missing file
    // is noticed only when it is loaded.
    if (!reading.SplitRecords && !byHeader) {
      inputs.push_back({inputName(names, path, {}, 0, false), path, {}, false});
      continue;
    }
    std::string bytes, error;
    std::vector<TRecFastaRecord> sequences;
    if (!ReadInputBytes(command, path, bytes)) {
      failed = true;
      continue;
    }
    if (!ReadSequenceBytes(path, bytes, reading, sequences, error)) {
      CliFail(command, error);
      failed = true;
      continue;
    }
    if (!reading.SplitRecords) {
      // The name comes from the first header, the symbols from the reading.
      TRecSequenceReading records = reading;
      // The same bytes are read a second time with the records apart to reach the first header. If
      // that gives nothing, `head` stays empty and inputName takes the file name.
      records.SplitRecords = true;
      std::vector<TRecFastaRecord> first;
      TRecFastaRecord head;
      if (ReadSequenceBytes(path, bytes, records, first, error) && !first.empty())
        head = first.front();
      inputs.push_back(
          {inputName(names, path, head, 0, false), path, std::move(sequences.front().Text), true});
      continue;
    }
    // Initializers in braces run from left to right, so the name is made before the text is moved
    // out of the record.
    for (std::size_t r = 0; r < sequences.size(); ++r)
      inputs.push_back(
          {inputName(names, path, sequences[r], r, true), path, std::move(sequences[r].Text), true});
  }
  // With --split-records and --names file all records of one file get the same name, so a file of
  // two records is refused here. The map points into `inputs`, which must not grow during this
  // check.
  std::map<std::string, const TRecCliInput *> seen;
  for (const TRecCliInput &input : inputs) {
    auto [it, fresh] = seen.emplace(input.Name, &input);
    if (fresh)
      continue;
    const std::string where = it->second->Path == input.Path
                                  ? " (both in " + input.Path + ")"
                                  : " (" + it->second->Path + " and " + input.Path + ")";
    CliFail(command, "two inputs have the name \"" + input.Name + "\"" + where +
                         "; choose other names with --names file, path, header or id");
    return false;
  }
  return true;
}

// An input that is already loaded is not read again. A reading without sequences gives an empty
// text and still counts as loaded.
bool LoadInput(const std::string &command, const TRecSequenceReading &reading, TRecCliInput &input) {
  if (input.Loaded)
    return true;
  std::vector<TRecFastaRecord> sequences;
  if (!ReadInputSequences(command, input.Path, reading, sequences))
    return false;
  input.Text = sequences.empty() ? std::string() : std::move(sequences.front().Text);
  input.Loaded = true;
  return true;
}

namespace {

// Whether the loader reads the file exactly as the reading would.
bool streamsAsIs(const std::string &fileName, const TRecSequenceReading &reading) {
  struct stat info {};
  // Only a regular file may be looked into: bytes taken from a pipe for the test would be lost to
  // the loader.
  if (fileName == "-" || reading.SplitRecords || ::stat(fileName.c_str(), &info) != 0 ||
      !S_ISREG(info.st_mode))
    return false;
  if (reading.Charset != TCharacterSet::Fasta)
    return true;
  // The loader is told only which bytes to exclude, not to fold or drop letters, so such readings
  // must go through the parser.
  if (reading.FoldCase || !reading.Drop.empty())
    return false;
  // gzip and FASTQ show in their first bytes.
  char head[2] = {0, 0};
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return false;
  const ssize_t got = ::read(fd, head, sizeof head);
  ::close(fd);
  // An empty file reads 0 bytes and passes. The gzip test needs both bytes, so a file of one byte
  // cannot match it.
  return got >= 0 && head[0] != '@' && !(got == 2 && head[0] == '\x1f' && head[1] == '\x8b');
}

} // namespace

// A file that needs no parsing is added straight to the sequence after the prefix, without a copy
// in input.Text; other inputs go through LoadInput and are passed as one string. On that second
// way the text is given back while Loaded stays true, so an input can be used here only once.
bool LoadInputSequence(const std::string &command, const TRecSequenceReading &reading, TRecCliInput &input,
                       const std::string &prefix, TSequence &sequence) {
  if (!input.Loaded && streamsAsIs(input.Path, reading)) {
    sequence.SetExcluded(ExcludedBytes(reading.Charset));
    sequence.LoadFromString(prefix);
    const bool added = sequence.AddFile(input.Path);
    if (sequence.Failure)
      CliFail(command, sequence.Failure->Message);
    return added && !sequence.Failure;
  }
  if (!LoadInput(command, reading, input))
    return false;
  sequence.LoadFromString(prefix.empty() ? input.Text : prefix + input.Text);
  input.Text = std::string(); // its memory goes back before the run
  return true;
}

// Joins the files in the given order without a separator: "ACG" and "TT" give "ACGTT". Records are
// never split here, so one text per file is enough. Unlike in CollectInputs, one unreadable file
// fails the whole call, and `text` then holds only the files before it.
bool ReadCorpus(const std::string &command, const std::vector<std::string> &files,
                const TRecSequenceReading &reading, std::string &text) {
  TRecSequenceReading whole = reading;
  whole.SplitRecords = false;
  text.clear();
  for (const std::string &name : files) {
    std::vector<TRecFastaRecord> sequences;
    if (!ReadInputSequences(command, name, whole, sequences))
      return false;
    text += sequences.front().Text;
  }
  return true;
}

// Keeps a value within one column and one line by escaping TABs, line breaks, other control codes
// and DEL. The backslash is escaped as well, so an escape can be told from the same characters in
// the text.
std::string TsvField(const std::string &text) {
  std::string field;
  for (char c : text) {
    // As a signed char the byte 0xC3 would be negative and fall below 0x20. As unsigned it is 195,
    // so the bytes of UTF-8 letters pass unchanged.
    const auto b = static_cast<unsigned char>(c);
    field += b == '\\' || b < 0x20 || b == 0x7f ? TSymbolStatistics::EscapedSymbol(b) : std::string(1, c);
  }
  return field;
}
