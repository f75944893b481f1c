// SPDX-License-Identifier: MIT
// quorvant-cli symbols: the alphabet of one file with the count of each
// byte, the table of the Symbol Statistics command.

#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "cli/CliOutput.h"
#include "cli/CliProgress.h"

#include "analysis/SymbolStatistics.h"

#include <cstdio>

namespace {

// Reads one file as a sequence, counts its bytes and writes one entry per distinct byte, as a
// table row or a JSON object. The two outputs differ in how they show a byte that is not plain
// text: the table escapes it, while JSON gets a character with the same number. Nothing goes to
// standard output until reading and counting have succeeded, so a failure leaves no partial table.
const std::string Usage =
    std::string("Usage: quorvant-cli symbols [OPTIONS] [--] FILE\n"
                "\n"
                "Lists every distinct byte of the file in the order of its first occurrence\n"
                "with its code and its number of occurrences. By default no byte is\n"
                "excluded: line breaks and other control bytes are symbols too. A file \"-\"\n"
                "is standard input.\n"
                "\n"
                "Options:\n") +
    "  --charset SET       bytes that are not symbols: none (the default), default\n"
    "                      (control codes except CR and LF), control or fasta\n"
    "                      (the sequence letters of FASTA, FASTQ or gzip files)\n" +
    ReadingHelp +
    "  --json              write one JSON document instead: the path and the\n"
    "                      symbols (the byte as text, its code, its frequency)\n" +
    TCliProgress::Help() +
    "  -h, --help          show this text\n"
    "\n"
    "Output: a tab-separated table with the header line\n"
    "  symbol  code  frequency\n"
    "The symbol column writes a printable ASCII byte as itself, a backslash as\n"
    "\\\\, CR, LF and TAB as \\r, \\n, \\t and any other byte as \\xHH (two hex digits).\n"
    "\n"
    "Exit status: 0 the file was read; 1 it could not be read; 2 usage error.\n";

// The byte as the code point of the same number, so every byte has a text
// of its own (the code field holds the byte itself).
std::string byteAsCodePoint(std::uint8_t byte) {
  // An ASCII byte is its own UTF-8 encoding, control codes included.
  if (byte < 0x80)
    return std::string(1, static_cast<char>(byte));
  // Two-byte UTF-8 for 0x80 to 0xFF. Byte 0xE9: 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 & 0x3F is
  // 0x29, giving 0xA9; C3 A9 encodes U+00E9. Written alone, such a byte would not be valid UTF-8.
  return {static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
}

} // namespace

int RunSymbols(const std::vector<std::string> &args) {
  TCliArgs options;
  DeclareReadingOptions(options, false);
  options.Flag("json").Flag("help").Alias("-h", "help");
  TCliProgress::Declare(options);
  std::string error;
  if (!options.Parse(args, error))
    return CliUsageError("symbols", error);
  if (options.Has("help")) {
    WriteOut(Usage);
    return ExitOk;
  }
  TRecSequenceReading reading;
  // The last argument makes "none" the character set when --charset is absent, so line breaks are
  // counted too.
  if (!ReadingOptions(options, reading, error, "none"))
    return CliUsageError("symbols", error);
  // A single "-" counts as the one file; no file and several files are both usage errors.
  if (options.Positional().size() != 1)
    return CliUsageError("symbols", "give exactly one sequence file");

  const std::string &fileName = options.Positional().front();
  // The argument serves as both name and path, since there are no records to name separately.
  TRecCliInput input{fileName, fileName, {}, false};
  // One file: the line names it while it is read and counted.
  TCliProgress progress("symbols", options);
  progress.Item(fileName, 0, 1);
  TSequence sequence;
  if (!LoadInputSequence("symbols", reading, input, {}, sequence))
    return ExitInputError;
  TSymbolStatistics statistics;
  statistics.Take(sequence);
  // The progress line ends before the first output is written.
  progress.Finish();
  if (options.Has("json")) {
    TJsonWriter json;
    json.BeginObject().NameField("path", fileName).Key("symbols").BeginArray();
    // Both output forms go through the records in the same order, so their entries correspond one
    // to one.
    for (const TRecSymbol &record : statistics.Records)
      json.BeginObject()
          .Field("symbol", byteAsCodePoint(record.Symbol))
          .Field("code", static_cast<int>(record.Symbol))
          .Field("frequency", static_cast<std::int64_t>(record.Frequency))
          .EndObject();
    WriteOut(json.EndArray().EndObject().Text());
    return FinishStandardOutput("symbols", ExitOk);
  }
  WriteOut("symbol\tcode\tfrequency\n");
  // The code column is a number, not a character: the byte "A" gives the cells A and 65. Escaping
  // the symbol keeps a TAB or line break from breaking up its own row.
  for (const TRecSymbol &record : statistics.Records)
    WriteOut(TSymbolStatistics::EscapedSymbol(record.Symbol) + "\t" + std::to_string(record.Symbol) + "\t" +
             std::to_string(record.Frequency) + "\n");
  return FinishStandardOutput("symbols", ExitOk);
}
