// quorvant-cli entropy: length, alphabet size and normalised Shannon entropy
// of sequence files, the figures of the Entropy command.

#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "cli/CliProjectInput.h"

#include "analysis/EntropyAnalysis.h"
#include "core/Globals.h"

#include <cstdio>

namespace {

const std::string Usage = std::string(
    "Usage: quorvant-cli entropy [OPTIONS] [--] [FILE...]\n"
    "\n"
    "Writes for each sequence file its length, its alphabet size and its\n"
    "Shannon entropy H normalised to the alphabet size (1 when all symbols are\n"
    "equally frequent; 0 for an empty file or a single symbol). Every byte that\n"
    "the character set does not exclude is one symbol.\n"
    "\n"
    "Options:\n") + CharsetHelp + ProjectHelp +
    "  --split-records     read each file as FASTA records and write a row for every\n"
    "                      record, named by its header line\n"
    "  --json              write one JSON document with the same figures\n"
    "  -h, --help          show this text\n"
    "\n"
    "Output: a tab-separated table with the header line\n"
    "  name  length  alphabet  H  path\n"
    "and one row per file in the order given; \".\" is the decimal point.\n"
    "\n"
    "Exit status: 0 every file was read; 1 a file could not be read (it is named on\n"
    "standard error and gets no row, the other files are still processed); 2 usage\n"
    "error.\n";

} // namespace

int RunEntropy(const std::vector<std::string> &args) {
  TCliArgs options;
  options.Option("charset").Flag("split-records").Flag("json").Flag("help").Alias("-h", "help");
  ProjectInputOptions(options);
  std::string error;
  if (!options.Parse(args, error))
    return CliUsageError("entropy", error);
  if (options.Has("help")) {
    std::fputs(Usage.c_str(), stdout);
    return ExitOk;
  }
  TCharacterSet charset;
  if (!CharsetOption(options, charset, error))
    return CliUsageError("entropy", error);
  std::vector<std::string> files;
  if (const int failed = ProjectInputFiles("entropy", options, files))
    return failed;
  if (files.empty())
    return CliUsageError("entropy", "no sequence file given");

  int status = ExitOk;
  const bool json = options.Has("json");
  TJsonWriter document;
  document.BeginObject().Key("sequences").BeginArray();
  bool written = json || WriteOut("name\tlength\talphabet\tH\tpath\n");
  auto row = [&](const TRecEntropy &record) {
    if (json)
      document.BeginObject().Field("name", record.Name).Field("length", record.Length)
          .Field("alphabet", record.AlphabetSize).Field("H", record.H).Field("path", record.Path).EndObject();
    else
      written = WriteOut(record.Name + "\t" + std::to_string(record.Length) + "\t" +
                         std::to_string(record.AlphabetSize) + "\t" + FloatToStrC(record.H) + "\t" + record.Path +
                         "\n") && written;
  };
  const TByteSet excluded = ExcludedBytes(charset);
  for (const std::string &fileName : files) {
    if (options.Has("split-records")) {
      std::vector<std::pair<std::string, std::string>> records;
      if (!ReadRecordTexts("entropy", fileName, excluded, records)) {
        status = ExitInputError;
        continue;
      }
      for (const auto &[name, text] : records) {
        TSequence sequence;
        sequence.LoadFromString(text);
        row({name, sequence.Count, sequence.AlphabetSize, sequence.Entropy(), fileName});
      }
      continue;
    }
    TLoadWatch watch("entropy");
    TEntropyAnalysis analysis;
    TProgress quiet;
    if (watch.Readable(fileName))
      analysis.Run({fileName}, excluded, quiet);
    if (watch.Failed || analysis.Records.empty()) {
      status = ExitInputError;
      continue;
    }
    row(analysis.Records.front());
  }
  if (json)
    written = WriteOut(document.EndArray().EndObject().Text());
  if (std::fflush(stdout) != 0 || !written) {
    std::fprintf(stderr, "quorvant-cli entropy: cannot write to standard output\n");
    return ExitInputError;
  }
  return status;
}
