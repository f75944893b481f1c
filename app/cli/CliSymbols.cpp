// quorvant-cli symbols: the alphabet of one file with the count of each
// byte, the table of the Symbol Statistics command.

#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliJson.h"

#include "analysis/SymbolStatistics.h"

#include <cstdio>

namespace {

const char *const Usage =
    "Usage: quorvant-cli symbols [--] FILE\n"
    "\n"
    "Lists every distinct byte of the file in the order of its first occurrence\n"
    "with its code and its number of occurrences. No byte is excluded: line\n"
    "breaks and other control bytes are symbols too.\n"
    "\n"
    "Options:\n"
    "  --json              write one JSON document instead: the path and the\n"
    "                      symbols (the byte as text, its code, its frequency)\n"
    "  -h, --help          show this text\n"
    "\n"
    "Output: a tab-separated table with the header line\n"
    "  symbol  code  frequency\n"
    "The symbol column writes a printable ASCII byte as itself, a backslash as\n"
    "\\\\, CR, LF and TAB as \\r, \\n, \\t and any other byte as \\xHH (two hex digits).\n"
    "\n"
    "Exit status: 0 the file was read; 1 it could not be read; 2 usage error.\n";

} // namespace

int RunSymbols(const std::vector<std::string> &args) {
  TCliArgs options;
  options.Flag("json").Flag("help").Alias("-h", "help");
  std::string error;
  if (!options.Parse(args, error))
    return CliUsageError("symbols", error);
  if (options.Has("help")) {
    std::fputs(Usage, stdout);
    return ExitOk;
  }
  if (options.Positional().size() != 1)
    return CliUsageError("symbols", "give exactly one sequence file");

  const std::string &fileName = options.Positional().front();
  TLoadWatch watch("symbols");
  TSymbolStatistics statistics;
  if (!watch.Readable(fileName) || !statistics.Run(fileName) || watch.Failed)
    return ExitInputError;
  if (options.Has("json")) {
    TJsonWriter json;
    json.BeginObject().Field("path", fileName).Key("symbols").BeginArray();
    for (const TRecSymbol &record : statistics.Records)
      json.BeginObject().Field("symbol", std::string(1, static_cast<char>(record.Symbol)))
          .Field("code", static_cast<int>(record.Symbol)).Field("frequency", static_cast<std::int64_t>(record.Frequency))
          .EndObject();
    if (!WriteOut(json.EndArray().EndObject().Text()) || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "quorvant-cli symbols: cannot write to standard output\n");
      return ExitInputError;
    }
    return ExitOk;
  }
  bool written = WriteOut("symbol\tcode\tfrequency\n");
  for (const TRecSymbol &record : statistics.Records)
    written = WriteOut(TSymbolStatistics::EscapedSymbol(record.Symbol) + "\t" + std::to_string(record.Symbol) +
                       "\t" + std::to_string(record.Frequency) + "\n") && written;
  if (std::fflush(stdout) != 0 || !written) {
    std::fprintf(stderr, "quorvant-cli symbols: cannot write to standard output\n");
    return ExitInputError;
  }
  return ExitOk;
}
