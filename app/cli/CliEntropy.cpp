// SPDX-License-Identifier: MIT
// quorvant-cli entropy: length, alphabet size and normalised Shannon entropy
// of sequence files, the figures of the Entropy command.

#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "cli/CliOutput.h"
#include "cli/CliProgress.h"
#include "cli/CliProjectInput.h"

#include "core/Globals.h"

#include <algorithm>
#include <cstdio>

namespace {

// Measures each sequence by itself and reports length, alphabet size and normalised entropy.
// RunEntropy parses the options, collects the inputs and then loads and measures them one at a
// time in a single loop. Table rows go out as soon as they are known, while the JSON document is
// gathered and written after the loop. An input that fails is skipped and remembered in the exit
// status.
const std::string Usage =
    std::string("Usage: quorvant-cli entropy [OPTIONS] [--] [FILE...]\n"
                "\n"
                "Writes for each sequence file its length, its alphabet size and its\n"
                "Shannon entropy H normalised to the alphabet size (1 when all symbols are\n"
                "equally frequent; 0 for an empty file or a single symbol). Every byte that\n"
                "the character set does not exclude is one symbol.\n"
                "\n"
                "Options:\n") +
    CharsetHelp + ReadingHelp + NamesHelp + ProjectHelp +
    "  --split-records     read each file as FASTA records and write a row for every\n"
    "                      record, named by its header line\n"
    "  --json              write one JSON document with the same figures\n" +
    TCliProgress::Help() +
    "  -h, --help          show this text\n"
    "\n"
    "Output: a tab-separated table with the header line\n"
    "  name  length  alphabet  H  path\n"
    "and one row per file in the order given; \".\" is the decimal point.\n"
    "\n"
    "A file \"-\" is standard input. Names and paths are written with backslash,\n"
    "TAB, CR, LF and other control bytes escaped (\\\\, \\t, \\r, \\n, \\xHH).\n"
    "\n"
    "Exit status: 0 every file was read; 1 a file could not be read (it is named on\n"
    "standard error and gets no row, the other files are still processed) or the\n"
    "output could not be written; 2 usage error.\n";

} // namespace

// Returns 2 before any output for a usage error. Later input problems give 1 but let the remaining
// files through.
int RunEntropy(const std::vector<std::string> &args) {
  TCliArgs options;
  DeclareReadingOptions(options, true);
  ProjectInputOptions(options);
  options.Flag("json").Flag("help").Alias("-h", "help");
  TCliProgress::Declare(options);
  std::string error;
  if (!options.Parse(args, error))
    return CliUsageError("entropy", error);
  if (options.Has("help")) {
    WriteOut(Usage);
    return ExitOk;
  }
  TRecSequenceReading reading;
  TInputNames names;
  if (!ReadingOptions(options, reading, error) || !NamesOption(options, names, error))
    return CliUsageError("entropy", error);
  std::vector<std::string> files;
  if (const int failed = ProjectInputFiles("entropy", options, files))
    return failed;
  if (files.empty())
    return CliUsageError("entropy", "no sequence file given");
  // Standard input is used up by its first reader, so a second "-" would find nothing left.
  if (std::count(files.begin(), files.end(), "-") > 1)
    return CliUsageError("entropy", "standard input (-) can be read only once");

  std::vector<TRecCliInput> inputs;
  bool failed = false;
  if (!CollectInputs("entropy", files, reading, names, inputs, failed))
    return ExitUsage;
  // Inputs that could not be collected already set the status to 1, yet the loop still handles
  // those that were found. The distance command stops here instead, because its matrix needs every
  // file.
  int status = failed ? ExitInputError : ExitOk;
  const bool json = options.Has("json");
  // The document is opened in both modes but printed only with --json.
  TJsonWriter document;
  document.BeginObject().Key("sequences").BeginArray();
  // The header comes before the loop, so a table in which every file fails still has its title
  // line.
  if (!json)
    WriteOut("name\tlength\talphabet\tH\tpath\n");
  TCliProgress progress("entropy", options);
  for (std::size_t item = 0; item < inputs.size(); ++item) {
    TRecCliInput &input = inputs[item];
    progress.Item(input.Name, static_cast<std::int64_t>(item), static_cast<std::int64_t>(inputs.size()));
    // Declared inside the loop, so the symbols of one file are released before the next is loaded.
    TSequence sequence;
    if (!LoadInputSequence("entropy", reading, input, {}, sequence)) {
      // Nothing sets the status back to ExitOk, so one failure shows in the exit status even when
      // later files succeed.
      status = ExitInputError;
      continue;
    }
    if (json)
      document.BeginObject()
          .NameField("name", input.Name)
          .Field("length", sequence.Count)
          .Field("alphabet", static_cast<unsigned>(sequence.AlphabetSize))
          .Field("H", sequence.Entropy())
          .NameField("path", input.Path)
          .EndObject();
    else
      WriteOut(TsvField(input.Name) + "\t" + std::to_string(sequence.Count) + "\t" +
               std::to_string(sequence.AlphabetSize) + "\t" + FloatToStrC(sequence.Entropy()) + "\t" +
               TsvField(input.Path) + "\n");
  }
  // The progress display ends before the JSON text is written.
  progress.Finish();
  if (json)
    WriteOut(document.EndArray().EndObject().Text());
  // Takes the status so far and gives the final one, so that a failed write to standard output can
  // count too.
  return FinishStandardOutput("entropy", status);
}
