// quorvant-cli entropy: length, alphabet size and normalised Shannon entropy
// of sequence files, the figures of the Entropy command.

#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"

#include "analysis/EntropyAnalysis.h"
#include "core/Globals.h"

#include <cstdio>

namespace {

const std::string Usage = std::string(
    "Usage: quorvant-cli entropy [OPTIONS] [--] FILE...\n"
    "\n"
    "Writes for each sequence file its length, its alphabet size and its\n"
    "Shannon entropy H normalised to the alphabet size (1 when all symbols are\n"
    "equally frequent; 0 for an empty file or a single symbol). Every byte that\n"
    "the character set does not exclude is one symbol.\n"
    "\n"
    "Options:\n") + CharsetHelp +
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
  options.Option("charset").Flag("help").Alias("-h", "help");
  std::string error;
  if (!options.Parse(args, error))
    return CliUsageError("entropy", error);
  if (options.Has("help")) {
    std::fputs(Usage.c_str(), stdout);
    return ExitOk;
  }
  TCharacterSet charset;
  if (!CharacterSetByName(options.Value("charset", "default"), charset))
    return CliUsageError("entropy", "unknown character set \"" + options.Value("charset") +
                                        "\" (default, control, none or fasta)");
  if (options.Positional().empty())
    return CliUsageError("entropy", "no sequence file given");

  int status = ExitOk;
  bool written = WriteOut("name\tlength\talphabet\tH\tpath\n");
  for (const std::string &fileName : options.Positional()) {
    TLoadWatch watch("entropy");
    TEntropyAnalysis analysis;
    TProgress quiet;
    if (watch.Readable(fileName))
      analysis.Run({fileName}, ExcludedBytes(charset), quiet);
    if (watch.Failed || analysis.Records.empty()) {
      status = ExitInputError;
      continue;
    }
    const TRecEntropy &record = analysis.Records.front();
    written = WriteOut(record.Name + "\t" + std::to_string(record.Length) + "\t" +
                       std::to_string(record.AlphabetSize) + "\t" + FloatToStrC(record.H) + "\t" + record.Path +
                       "\n") && written;
  }
  if (std::fflush(stdout) != 0 || !written) {
    std::fprintf(stderr, "quorvant-cli entropy: cannot write to standard output\n");
    return ExitInputError;
  }
  return status;
}
