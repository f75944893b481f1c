// SPDX-License-Identifier: MIT
// quorvant-cli generate: a numeric series from one of the sources, written as
// numbers or cut into the symbols of an alphabet, in the layout of the files
// the Generate dialog writes (CR LF after every line, "." as decimal point).

#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "cli/CliOutput.h"
#include "cli/CliProgress.h"

#include "core/Globals.h"
#include "core/Random.h"
#include "generate/GenerateSettings.h"
#include "generate/SequenceGenerator.h"

#include <cstdio>

namespace {

// Generates a numeric series and writes it as numbers, as symbols or as JSON. RunGenerate copies
// the options as text into the generator's settings, has them checked, and seeds the random
// generator if asked. Then the order is fixed: GenerateValues draws the numbers, PartitionValues
// cuts them for the symbol modes, and only then is the text built. That text is complete before it
// goes to a file or to standard output.
const std::string helpText =
    std::string("Usage: quorvant-cli generate [OPTIONS]\n"
                "\n"
                "Generates a sequence and writes it to FILE (-o) or to standard output, in\n"
                "the layout of the Generate dialog's files: one item per line, every line\n"
                "ended by CR LF, reals in the general format with \".\" as decimal point.\n"
                "\n"
                "Options:\n"
                "  --source NAME        white (uniform in [0, 1), the default), exponential,\n"
                "                       gaussian (mean 0, deviation 1), bernoulli, logistic,\n"
                "                       henon-x, henon-y, lorenz-x, lorenz-y, lorenz-z, sine\n"
                "  --length N           number of values, at least 2 (default 100)\n"
                "  --n N                bernoulli: draws per value, at least 0 (default 1)\n"
                "  --p P                bernoulli: success probability, 0 < P < 1 (default .5)\n"
                "  --r R                logistic: parameter, 0 < R <= 4 (default 4)\n"
                "  --t T                sine: period in samples, not 0 (default 50)\n"
                "  --output MODE        numbers (one per line, the default), symbols-lines\n"
                "                       (one symbol per line, then an empty line) or\n"
                "                       symbols-line (all symbols in one line)\n"
                "  --alphabet-size A    symbols: number of symbols, 2 to 223 (default 2)\n"
                "  --alphabet LETTERS   symbols: one of the built-in alphabets (01, 012, ACGT,\n"
                "                       0123456789, 0123456789ABCDEF, GADPSCNEKVQTMLIRHFYW,\n"
                "                       A-Z, A-Z0-9, A-Za-z, A-Za-z0-9 written out in full)\n"
                "                       or \"printable\" (the bytes 33 to 255); the first A\n"
                "                       letters are used. Default: the first alphabet with\n"
                "                       at least A letters, else printable\n"
                "  --partition METHOD   symbols: frequency (equal frequency, the default),\n"
                "                       intervals (equal intervals) or rms (multiples of the\n"
                "                       R.M.S. deviation around the mean)\n"
                "  --debug              symbols: write the numbers and the class bounds\n"
                "                       before the symbols\n"
                "  --seed S             start the random generator from S (a whole number);\n"
                "                       without it every run starts from the same fixed\n"
                "                       state and gives the same series\n"
                "  --json               write one JSON document instead: source, length,\n"
                "                       output, and the values as numbers or, for the symbol\n"
                "                       modes, alphabet and all symbols in one text (not\n"
                "                       with --debug)\n"
                "  -o, --output-file FILE  write FILE, replacing it, instead of standard output\n"
                "                       (- is standard output)\n") +
    TCliProgress::Help(23) +
    "  -h, --help           show this text\n"
    "\n"
    "Exit status: 0 success, 1 the source failed, FILE or standard output could\n"
    "not be written, or memory ran out,\n"
    "2 a wrong option or value.\n";

// Binds the command name to the message and returns the usage status, so a check can end with a
// single return.
int usage(const std::string &message) { return CliUsageError("generate", message); }

// Must run after GenerateValues and, in the symbol modes, after PartitionValues, because it only
// reads what those two left in the generator.
std::string generateJson(const TSequenceGenerator &generator, const std::string &source,
                         const std::string &output) {
  TJsonWriter json;
  json.BeginObject()
      .Field("source", source)
      .Field("length", generator.sequenceLength)
      .Field("output", output);
  // Numbers become a JSON array, while symbols are joined into one string next to the alphabet
  // they come from.
  if (generator.Settings.Output == TOutputMode::Numbers) {
    json.Key("values").BeginArray();
    for (double value : generator.values)
      json.Number(value);
    json.EndArray();
  } else {
    // The entries are joined as they are. This gives pure symbols only because RunGenerate passes
    // an empty line ending to PartitionValues when --json is set.
    std::string letters;
    for (const std::string &line : generator.valueList)
      letters += line;
    json.Field("alphabet", generator.alphabet).Field("symbols", letters);
  }
  json.EndObject();
  return json.Text();
}

} // namespace

// Returns 2 for a wrong option or value, which is found before any value is drawn, and 1 when
// generating or writing fails.
int RunGenerate(const std::vector<std::string> &args) {
  TCliArgs cli;
  cli.Option("source").Option("length").Option("n").Option("p").Option("r").Option("t");
  cli.Option("output").Option("alphabet-size").Option("alphabet").Option("partition");
  // Here --output already names the output mode, so -o stands for --output-file, unlike in the
  // distance command.
  cli.Option("seed").Option("output-file").Alias("-o", "output-file");
  cli.Flag("debug").Flag("json").Flag("help").Alias("-h", "help");
  TCliProgress::Declare(cli);
  std::string error;
  if (!cli.Parse(args, error))
    return usage("" + error);
  if (cli.Has("help")) {
    WriteOut(helpText);
    return ExitOk;
  }
  // The command reads no files, so a stray word is refused instead of being ignored.
  if (!cli.Positional().empty())
    return usage("unexpected argument " + cli.Positional().front());

  TSequenceGenerator generator(".");
  // A reference, so every setting below is stored directly in the generator.
  TRecGenerateSettings &settings = generator.Settings;
  // Each name is turned into its enumeration value here. A name that is not known stops the
  // command at once.
  if (!SourceFromName(cli.Value("source", "white"), settings.Source))
    return usage("unknown source " + cli.Value("source"));
  if (!OutputModeFromName(cli.Value("output", "numbers"), settings.Output))
    return usage("unknown output mode " + cli.Value("output"));
  if (!PartitionFromName(cli.Value("partition", "frequency"), settings.Partition))
    return usage("unknown partition " + cli.Value("partition"));
  // The numeric settings stay text at this point and are checked together by InputError. Each one
  // passes its present value as the default, so a missing option leaves it unchanged.
  settings.Length = cli.Value("length", settings.Length);
  settings.AlphabetSize = cli.Value("alphabet-size", settings.AlphabetSize);
  settings.BernoulliN = cli.Value("n", settings.BernoulliN);
  settings.BernoulliP = cli.Value("p", settings.BernoulliP);
  settings.LogisticR = cli.Value("r", settings.LogisticR);
  settings.SineT = cli.Value("t", settings.SineT);
  settings.DebugMode = cli.Has("debug");
  const bool json = cli.Has("json");
  // The debug output puts numbers and class bounds before the symbols, for which the JSON document
  // has no place.
  if (json && settings.DebugMode)
    return usage("--json and --debug do not go together");

  bool symbols = settings.Output != TOutputMode::Numbers;
  try {
    // Checks the settings as a whole and returns an empty text when they are acceptable. It comes
    // first, so that AlphabetSize has been examined before ReadWholeNumber converts it.
    std::string message = InputError(settings, ".");
    if (!message.empty())
      return usage(message);
    // The alphabet is resolved only when symbols are wanted. In numbers mode --alphabet is not
    // looked at.
    if (symbols) {
      const std::string refused = AlphabetChoiceFromName(
          cli.Value("alphabet"), ReadWholeNumber(settings.AlphabetSize), settings.Alphabet);
      if (!refused.empty())
        return usage(refused);
    }
    // The generator is seeded before GenerateValues draws anything. Negative seeds are allowed and
    // wrap around in the conversion: -1 becomes 18446744073709551615. Without --seed, RandSeed is
    // not called here.
    if (cli.Has("seed")) {
      std::int64_t seed = ReadWholeNumber(cli.Value("seed"));
      RandSeed(static_cast<std::uint64_t>(seed));
    }
  } catch (const EConvertError &e) {
    return usage(e.what());
  }

  // Drawing the values is the first half of the line, cutting and writing
  // them the second.
  TCliProgress progress("generate", cli);
  progress.Item(cli.Value("source", "white") + ", " + settings.Length + " values", 0, 2);
  // The generator keeps only a pointer, so the progress object has to stay alive while values are
  // drawn and cut.
  generator.Progress = &progress;
  // A failure need not carry a message. Without one the command ends silently with status 1.
  if (!generator.GenerateValues()) {
    if (generator.Failure)
      CliFail("generate", generator.Failure->Text());
    return ExitInputError;
  }
  progress.Item(symbols ? "cutting into symbols" : "writing", 1, 2);
  // The line ending is CR LF only for one symbol per line in plain text. The single-line mode and
  // JSON get an empty one, so that their symbols run together.
  if (symbols)
    generator.PartitionValues(settings.Output == TOutputMode::SymbolsPerLine && !json ? "\r\n" : "");

  std::string text =
      json ? generateJson(generator, cli.Value("source", "white"), cli.Value("output", "numbers"))
           : generator.Text();
  // The display is ended before the result is written, so the two do not mix on a terminal.
  progress.Finish();
  const std::string fileName = cli.Value("output-file", "-");
  // "-" is also the default, so without --output-file the series goes to standard output.
  // FinishStandardOutput then turns a failed write into the exit status.
  if (fileName == "-") {
    WriteOut(text);
    return FinishStandardOutput("generate", ExitOk);
  }
  // The finished text replaces the file in one step, so a failed write does not leave half a
  // series under that name.
  if (const int error = ErrorOf(AtomicWriteFile(fileName, text)); error != 0) {
    CliFail("generate", "ERROR saving sequence to " + fileName, error);
    return ExitInputError;
  }
  return ExitOk;
}
