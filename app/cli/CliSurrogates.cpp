// SPDX-License-Identifier: MIT
// quorvant-cli surrogates: the algorithmic redundancy of sequence files
// against random surrogates, the figures of the Surrogate Statistics command.

#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliGui.h"
#include "cli/CliJson.h"
#include "cli/CliOutput.h"
#include "cli/CliProgress.h"
#include "cli/CliProjectInput.h"

#include "analysis/SurrogateHistogram.h"
#include "analysis/SurrogateStatistics.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "transform/BatchNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace {

// Checks the whole command line first, then loads and measures the inputs one at a time, so a
// usage error ends the run before any sequence is loaded. For each input a fresh
// TSurrogateStatistics takes over the text, draws and measures the surrogates, and hands each
// drawn text to a callback when --write is given. Its records go out at once as table rows, or
// collect in one JSON document that is written at the end; they are also gathered in a histogram
// shared by all inputs for --plot. Failures of single inputs or writes are remembered in one
// status variable, which becomes the exit status while the remaining inputs are still processed.
const std::string Usage =
    std::string("Usage: quorvant-cli surrogates [OPTIONS] [--] [FILE...]\n"
                "\n"
                "Compresses each sequence file into a grammar (complexity Cm) and N random\n"
                "surrogates of it, texts of the same length that keep what --preserve names,\n"
                "and writes the mean complexity C of the surrogates and the algorithmic\n"
                "redundancy R = 1 - Cm / C, with how far Cm\n"
                "lies from the surrogates: sd, the standard deviation of their complexities\n"
                "(N - 1 in the denominator), z = (C - Cm) / sd, and the empirical p-value\n"
                "p = (1 + the number of surrogates with a complexity <= Cm) / (N + 1).\n"
                "\n"
                "Options:\n") +
    CharsetHelp + ReadingHelp + NamesHelp + ProjectHelp +
    "  --count N           number of surrogates per file, 1 to 1000 (default 10)\n"
    "  --seed S            seed of the random generator (0 to 2^63 - 1), so that a\n"
    "                      run can be repeated exactly; without it the clock seeds\n"
    "                      it\n"
    "  --preserve WHAT     what each surrogate keeps of its sequence:\n"
    "                        symbols      only the alphabet: every symbol drawn\n"
    "                                     uniformly from it (the default)\n"
    "                        frequencies  every symbol count: a random permutation\n"
    "                        pairs        every count of two neighbouring symbols\n"
    "                                     and the first symbol: a uniformly random\n"
    "                                     sequence among all with those counts\n"
    "                        triples      the same for three neighbouring symbols\n"
    "                      a sequence shorter than 3 (pairs) or 4 (triples) symbols\n"
    "                      is named on standard error and gets no row\n"
    "  --write DIR         also write each surrogate measured to\n"
    "                      DIR/NAME_SNUMBER.txt (NAME the file name without its\n"
    "                      extension, or the record name under --split-records);\n"
    "                      an input file is never replaced, and two inputs of\n"
    "                      one NAME are refused\n"
    "  --plot FILE         also draw per file the histogram of the surrogates' K\n"
    "                      with Cm marked and the p-value into FILE (SVG when the\n"
    "                      name ends in .svg, PNG for .png, else BMP)\n"
    "  --threads N         run N engines at once (default: one per core); the\n"
    "                      surrogates are drawn in order on one thread, so the\n"
    "                      figures of a seed do not depend on N\n"
    "  --split-records     read each file as FASTA records and measure every record\n"
    "                      as a sequence of its own (named by its header line)\n"
    "  --json              write one JSON document with the same figures (and the\n"
    "                      complexity of every surrogate); sd and z may be null\n" +
    TCliProgress::Help() +
    "  -h, --help          show this text\n"
    "\n"
    "Output: a tab-separated table with the header line\n"
    "  name  R  Cm  C  H  length  alphabet  path  sd  z  p  preserve\n"
    "(H the normalised entropy, preserve the name of --preserve) and one row per\n"
    "file in the order given; \".\" is the decimal point. A file of fewer than 2\n"
    "symbols has no grammar and gets no row. sd is empty for one surrogate, z\n"
    "when sd is 0.\n"
    "\n"
    "A file \"-\" is standard input. Names and paths are written with backslash,\n"
    "TAB, CR, LF and other control bytes escaped (\\\\, \\t, \\r, \\n, \\xHH).\n"
    "\n"
    "Exit status: 0 every file was read and measured; 1 a file could not be read,\n"
    "was too short for --preserve, a surrogate or the output could not be written\n"
    "(it is named on standard error, the other files are still processed); 2 usage\n"
    "error.\n";

} // namespace

int RunSurrogates(const std::vector<std::string> &args) {
  TCliArgs options;
  DeclareReadingOptions(options, true);
  ProjectInputOptions(options);
  options.Option("count").Option("seed").Option("threads").Option("preserve").Option("write").Option("plot");
  options.Flag("json").Flag("help").Alias("-h", "help");
  TCliProgress::Declare(options);
  std::string error;
  if (!options.Parse(args, error))
    return CliUsageError("surrogates", error);
  // Comes after parsing but before the values are checked, so --help works next to a bad --count,
  // while an option that does not parse is still reported first.
  if (options.Has("help")) {
    WriteOut(Usage);
    return ExitOk;
  }
  TRecSequenceReading reading;
  TInputNames names;
  if (!ReadingOptions(options, reading, error) || !NamesOption(options, names, error))
    return CliUsageError("surrogates", error);
  // By the formula in the help text the smallest p-value is 1 / (N + 1), so the default of 10
  // cannot give a p below 1/11, about 0.09. The upper limit also keeps the later cast of count to
  // int lossless.
  std::int64_t count = 10;
  if (options.Has("count") && (!TryStrToInt(options.Value("count"), count) || count < 1 || count > 1000))
    return CliUsageError("surrogates", "--count takes a number from 1 to 1000");
  // The generator is seeded once, before the loop over the inputs. The surrogates of a file
  // therefore depend on the files measured before it as well as on the seed. The value is parsed
  // as a signed number, which is where the limit 2^63 - 1 comes from.
  if (options.Has("seed")) {
    std::int64_t seed = 0;
    if (!TryStrToInt(options.Value("seed"), seed) || seed < 0)
      return CliUsageError("surrogates", "--seed takes a number from 0 to 2^63 - 1");
    RandSeed(static_cast<std::uint64_t>(seed));
  }
  // 0 stands for "not given" and is passed on as it is; the user cannot enter it, because the
  // check accepts only 1 to 4096.
  std::int64_t threads = 0;
  if (options.Has("threads") &&
      (!TryStrToInt(options.Value("threads"), threads) || threads < 1 || threads > 4096))
    return CliUsageError("surrogates", "--threads takes a number from 1 to 4096");
  TPreserve preserve = TPreserve::Symbols;
  if (options.Has("preserve") && !PreserveFromName(options.Value("preserve"), preserve))
    return CliUsageError("surrogates", "--preserve takes symbols, frequencies, pairs or triples");
  std::vector<std::string> files;
  // A result other than 0 is already the exit status and is returned unchanged.
  if (const int failed = ProjectInputFiles("surrogates", options, files))
    return failed;
  if (files.empty())
    return CliUsageError("surrogates", "no sequence file given");
  // The first reader would use up standard input and leave nothing for a second "-".
  if (std::count(files.begin(), files.end(), "-") > 1)
    return CliUsageError("surrogates", "standard input (-) can be read only once");
  // Checked before anything is measured, so that a plot name that is also an input is refused
  // while that file is still intact.
  if (options.Has("plot") && !OutputIsNotInput("surrogates", options.Value("plot"), files))
    return ExitInputError;
  const bool write = options.Has("write");
  const std::string folder = write ? options.Value("write") : std::string();
  // The folder has to exist already; it is not created here.
  if (write && !std::filesystem::is_directory(folder)) {
    CliFail("surrogates", folder + ": not a folder");
    return ExitInputError;
  }

  std::vector<TRecCliInput> inputs;
  // Two kinds of failure come back from CollectInputs: a false result ends the command with the
  // usage status, while the flag lets the run go on with the inputs that were collected and only
  // turns the final status into ExitInputError.
  bool failed = false;
  if (!CollectInputs("surrogates", files, reading, names, inputs, failed))
    return ExitUsage;
  // The surrogate texts of each input are named after it; two inputs of one
  // name (a.txt and a.fa) would write over each other's texts.
  auto writeStem = [&](const TRecCliInput &input) {
    // Records split from one file share its path, so only the record name can tell their
    // surrogates apart; whole files use the name taken from the path.
    std::string name = reading.SplitRecords ? input.Name : FileNameValue(input.Path);
    // For example the record "chr1/2" gives the stem "chr1_2". Records "a/b" and "a_b" thus end up
    // with the same stem, which the check below catches because it compares the stems after this
    // replacement.
    std::replace(name.begin(), name.end(), '/', '_'); // a record name stays inside DIR
    return name;
  };
  // Done for all inputs before the first one is measured, so a clash stops the command before any
  // surrogate text is written.
  if (write) {
    std::map<std::string, std::string> stems;
    for (const TRecCliInput &input : inputs) {
      // emplace leaves an existing entry alone, so on a clash "at" still holds the earlier input
      // and the message can name both paths.
      const auto [at, added] = stems.emplace(writeStem(input), input.Path);
      if (!added)
        return CliUsageError("surrogates", "--write: " + at->second + " and " + input.Path +
                                               " would both write " +
                                               JoinPath(folder, at->first + "_S1.txt"));
    }
  }
  // From here on the status only changes from ExitOk to ExitInputError and is not set back, so a
  // later success does not hide an earlier failure.
  int status = failed ? ExitInputError : ExitOk;
  const bool json = options.Has("json");
  TJsonWriter document;
  const std::string preserveName = PreserveName(preserve);
  // One histogram serves the whole run: each pass of the loop adds its records, and the picture is
  // drawn after the last one.
  TSurrogateHistogram histogram;
  histogram.SubTitle = std::to_string(count) + " surrogates, preserve " + PreserveCaption(preserve);
  // The document is opened here even for table output, but its text is written only with --json.
  // The array opened here is closed after the loop, so each record in between adds exactly one
  // complete object.
  document.BeginObject().Field("count", count).Field("preserve", preserveName).Key("sequences").BeginArray();
  // Written ahead of the loop, so the table has its header even when no input yields a row.
  if (!json)
    WriteOut("name\tR\tCm\tC\tH\tlength\talphabet\tpath\tsd\tz\tp\tpreserve\n");
  TCliProgress progress("surrogates", options);
  for (std::size_t item = 0; item < inputs.size(); ++item) {
    TRecCliInput &input = inputs[item];
    progress.Item(input.Name, static_cast<std::int64_t>(item), static_cast<std::int64_t>(inputs.size()));
    // An input that fails to load is skipped, and the next one is tried.
    if (!LoadInput("surrogates", reading, input)) {
      status = ExitInputError;
      continue;
    }
    TSurrogateStatistics statistics;
    statistics.Threads = static_cast<int>(threads);
    statistics.Preserve = preserve;
    statistics.Texts = {{input.Name, std::move(input.Text)}};
    input.Text = std::string(); // its memory goes back before the run
    if (write)
      statistics.Drawn = [&](std::size_t, int number, const std::string &text) {
        const std::string target =
            JoinPath(folder, writeStem(input) + "_S" + std::to_string(number) + ".txt");
        // DIR may be the folder of the inputs, where a file such as a_S1.txt can itself be an
        // input. Returning skips only this text; the callback has no result that could stop the
        // measurement.
        if (!FindSourceTarget(files, {target}).empty()) {
          CliFail("surrogates", SourceTargetMessage(target));
          status = ExitInputError;
          return;
        }
        // A failed write is reported with its error code and marks the run as failed, but the
        // figures of the sequence are still written.
        if (const int code = ErrorOf(WriteTextFile(text, target)); code != 0) {
          CliFail("surrogates", target + ": cannot write", code);
          status = ExitInputError;
        }
      };
    // The line moves within the engine runs under way, not only per surrogate.
    statistics.RunProgress = &progress;
    // Run expects two progress objects; both get this plain one, because the command's own
    // progress line is driven through RunProgress.
    TProgress quiet;
    statistics.Run({input.Path}, TByteSet(), static_cast<int>(count), quiet, quiet);
    // Sequences listed here get a message instead of a row, and the run counts as failed.
    for (const std::string &problem : statistics.TooShort) {
      CliFail("surrogates", problem);
      status = ExitInputError;
    }
    // Turns NaN and infinity into an empty cell. Only sd and z pass through it: with --count 1 the
    // denominator N - 1 of sd is 0, so there is no finite value to print.
    auto cell = [](double value) { return std::isfinite(value) ? FloatToStrC(value) : std::string(); };
    // Copied because statistics is gone after this pass, while the plot needs the records of all
    // inputs.
    histogram.Records.insert(histogram.Records.end(), statistics.Records.begin(), statistics.Records.end());
    for (const TRecSurrogateStatistics &r : statistics.Records) {
      if (json) {
        document.BeginObject()
            .NameField("name", r.Name)
            .Field("R", r.R)
            .Field("Cm", static_cast<std::int64_t>(r.Cm));
        document.Field("C", r.C)
            .Field("sd", r.SD)
            .Field("z", r.Z)
            .Field("p", r.P)
            .Field("H", r.H)
            .Field("preserve", preserveName);
        document.Field("length", r.Length).Field("alphabet", r.AlphabetSize).NameField("path", r.Path);
        // The complexities behind C, sd and p are written only here; the table has no column for
        // them.
        document.Key("surrogates").BeginArray();
        for (std::uint64_t k : r.SurrogateK)
          document.Integer(static_cast<std::int64_t>(k));
        document.EndArray().EndObject();
        continue;
      }
      // The cells must stay in the order of the header line written before the loop. Name and path
      // are escaped so that a TAB or line break in them cannot shift columns or split the row.
      WriteOut(TsvField(r.Name) + "\t" + FloatToStrC(r.R) + "\t" + std::to_string(r.Cm) + "\t" +
               FloatToStrC(r.C) + "\t" + FloatToStrC(r.H) + "\t" + std::to_string(r.Length) + "\t" +
               std::to_string(r.AlphabetSize) + "\t" + TsvField(r.Path) + "\t" + cell(r.SD) + "\t" +
               cell(r.Z) + "\t" + FloatToStrC(r.P) + "\t" + preserveName + "\n");
    }
    // Makes the rows of a finished input visible while the next one, possibly a long run, is still
    // being measured.
    FlushOut();
  }
  progress.Finish();
  // The document is completed even if some inputs failed; those are simply absent from
  // "sequences".
  if (json)
    WriteOut(document.EndArray().EndObject().Text());
  if (options.Has("plot")) {
    // Has to exist before Save and stay alive during it, since Qt needs a GUI application to draw
    // text.
    const std::unique_ptr<QGuiApplication> app = OffscreenGuiApplication();
    // The figures are already written at this point, so a plot that cannot be saved changes only
    // the exit status.
    if (!histogram.Save(options.Value("plot"))) {
      CliFail("surrogates", "cannot write the plot " + options.Value("plot"));
      status = ExitInputError;
    }
  }
  return FinishStandardOutput("surrogates", status);
}
