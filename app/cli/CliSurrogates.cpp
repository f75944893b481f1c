// quorvant-cli surrogates: the algorithmic redundancy of sequence files
// against random surrogates, the figures of the Surrogate Statistics command.

#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliGui.h"
#include "cli/CliJson.h"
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

namespace {

const std::string Usage = std::string(
    "Usage: quorvant-cli surrogates [OPTIONS] [--] [FILE...]\n"
    "\n"
    "Compresses each sequence file into a grammar (complexity Cm) and N random\n"
    "surrogates of it, texts of the same length that keep what --preserve names,\n"
    "and writes the mean complexity C of the surrogates and the algorithmic\n"
    "redundancy R = 1 - Cm / C, with how far Cm\n"
    "lies from the surrogates: sd, the standard deviation of their complexities\n"
    "(N - 1 in the denominator), z = (C - Cm) / sd, and the empirical p-value\n"
    "p = (1 + the number of surrogates with a complexity <= Cm) / (N + 1).\n"
    "\n"
    "Options:\n") + CharsetHelp + ProjectHelp +
    "  --count N           number of surrogates per file, 1 to 1000 (default 10)\n"
    "  --seed S            seed of the random generator (0 to 2^63 - 1), so that a run\n"
    "                      can be repeated exactly; without it the clock seeds it\n"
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
    "                      an input file is never replaced\n"
    "  --plot FILE         also draw per file the histogram of the surrogates' K\n"
    "                      with Cm marked and the p-value into FILE (SVG when the\n"
    "                      name ends in .svg, PNG for .png, else BMP)\n"
    "  --threads N         run N engines at once (default: one per core); the\n"
    "                      surrogates are drawn in order on one thread, so the\n"
    "                      figures of a seed do not depend on N\n"
    "  --split-records     read each file as FASTA records and measure every record\n"
    "                      as a sequence of its own (named by its header line)\n"
    "  --json              write one JSON document with the same figures (and the\n"
    "                      complexity of every surrogate); sd and z may be null\n"
    "  -h, --help          show this text\n"
    "\n"
    "Output: a tab-separated table with the header line\n"
    "  name  R  Cm  C  H  length  alphabet  path  sd  z  p  preserve\n"
    "(H the normalised entropy, preserve the name of --preserve) and one row per file in the order given; \".\" is\n"
    "the decimal point. A file of fewer than 2 symbols has no grammar and gets no\n"
    "row. sd is empty for one surrogate, z when sd is 0.\n"
    "\n"
    "Exit status: 0 every file was read and measured; 1 a file could not be read,\n"
    "was too short for --preserve or a surrogate could not be written (it is named\n"
    "on standard error, the other files are still processed); 2 usage error.\n";

} // namespace

int RunSurrogates(const std::vector<std::string> &args) {
  TCliArgs options;
  options.Option("charset").Option("count").Option("seed").Option("threads").Option("preserve").Option("write").Option("plot").Flag("json").Flag("split-records").Flag("help").Alias("-h", "help");
  ProjectInputOptions(options);
  std::string error;
  if (!options.Parse(args, error))
    return CliUsageError("surrogates", error);
  if (options.Has("help")) {
    std::fputs(Usage.c_str(), stdout);
    return ExitOk;
  }
  TCharacterSet charset;
  if (!CharsetOption(options, charset, error))
    return CliUsageError("surrogates", error);
  std::int64_t count = 10;
  if (options.Has("count") && (!TryStrToInt(options.Value("count"), count) || count < 1 || count > 1000))
    return CliUsageError("surrogates", "--count takes a number from 1 to 1000");
  if (options.Has("seed")) {
    std::int64_t seed = 0;
    if (!TryStrToInt(options.Value("seed"), seed) || seed < 0)
      return CliUsageError("surrogates", "--seed takes a number from 0 to 2^63 - 1");
    RandSeed(static_cast<std::uint64_t>(seed));
  }
  std::int64_t threads = 0;
  if (options.Has("threads") &&
      (!TryStrToInt(options.Value("threads"), threads) || threads < 1 || threads > 4096))
    return CliUsageError("surrogates", "--threads takes a number from 1 to 4096");
  TPreserve preserve = TPreserve::Symbols;
  if (options.Has("preserve") && !PreserveFromName(options.Value("preserve"), preserve))
    return CliUsageError("surrogates", "--preserve takes symbols, frequencies, pairs or triples");
  std::vector<std::string> files;
  if (const int failed = ProjectInputFiles("surrogates", options, files))
    return failed;
  if (files.empty())
    return CliUsageError("surrogates", "no sequence file given");
  const bool write = options.Has("write");
  const std::string folder = write ? options.Value("write") : std::string();
  if (write && !std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "quorvant-cli surrogates: %s: not a folder\n", folder.c_str());
    return ExitInputError;
  }

  int status = ExitOk;
  const bool json = options.Has("json");
  TJsonWriter document;
  const std::string preserveName = PreserveName(preserve);
  TSurrogateHistogram histogram;
  histogram.SubTitle = std::to_string(count) + " surrogates, preserve " + PreserveCaption(preserve);
  document.BeginObject().Field("count", count).Field("preserve", preserveName).Key("sequences").BeginArray();
  bool written = json || WriteOut("name\tR\tCm\tC\tH\tlength\talphabet\tpath\tsd\tz\tp\tpreserve\n");
  for (const std::string &fileName : files) {
    TLoadWatch watch("surrogates");
    TSurrogateStatistics statistics;
    statistics.Threads = static_cast<int>(threads);
    statistics.Preserve = preserve;
    TProgress quiet;
    std::vector<std::string> names{fileName};
    if (options.Has("split-records")) {
      if (!ReadRecordTexts("surrogates", fileName, ExcludedBytes(charset), statistics.Texts)) {
        status = ExitInputError;
        continue;
      }
      names.assign(statistics.Texts.size(), fileName);
    }
    if (write)
      statistics.Drawn = [&](std::size_t item, int number, const std::string &text) {
        std::string name = statistics.Texts.empty() ? FileNameValue(fileName) : statistics.Texts[item].first;
        std::replace(name.begin(), name.end(), '/', '_');  // a record name stays inside DIR
        const std::string target = JoinPath(folder, name + "_S" + std::to_string(number) + ".txt");
        if (!FindSourceTarget(options.Positional(), {target}).empty()) {
          std::fprintf(stderr, "quorvant-cli surrogates: %s\n", SourceTargetMessage(target).c_str());
          status = ExitInputError;
          return;
        }
        if (const int code = WriteTextFile(text, target); code != 0) {
          std::fprintf(stderr, "quorvant-cli surrogates: %s: cannot write: %s\n", target.c_str(), std::strerror(code));
          status = ExitInputError;
        }
      };
    if (watch.Readable(fileName))
      statistics.Run(names, ExcludedBytes(charset), static_cast<int>(count), quiet, quiet);
    if (watch.Failed) {
      status = ExitInputError;
      continue;
    }
    for (const std::string &problem : statistics.TooShort) {
      std::fprintf(stderr, "quorvant-cli surrogates: %s\n", problem.c_str());
      status = ExitInputError;
    }
    auto cell = [](double value) { return std::isfinite(value) ? FloatToStrC(value) : std::string(); };
    histogram.Records.insert(histogram.Records.end(), statistics.Records.begin(), statistics.Records.end());
    for (const TRecSurrogateStatistics &r : statistics.Records) {
      if (json) {
        document.BeginObject().Field("name", r.Name).Field("R", r.R).Field("Cm", static_cast<std::int64_t>(r.Cm));
        document.Field("C", r.C).Field("sd", r.SD).Field("z", r.Z).Field("p", r.P).Field("H", r.H).Field("preserve", preserveName);
        document.Field("length", r.Length).Field("alphabet", r.AlphabetSize).Field("path", r.Path);
        document.Key("surrogates").BeginArray();
        for (std::uint64_t k : r.SurrogateK)
          document.Integer(static_cast<std::int64_t>(k));
        document.EndArray().EndObject();
        continue;
      }
      written = WriteOut(r.Name + "\t" + FloatToStrC(r.R) + "\t" + std::to_string(r.Cm) + "\t" + FloatToStrC(r.C) +
                         "\t" + FloatToStrC(r.H) + "\t" + std::to_string(r.Length) + "\t" +
                         std::to_string(r.AlphabetSize) + "\t" + r.Path + "\t" + cell(r.SD) + "\t" + cell(r.Z) +
                         "\t" + FloatToStrC(r.P) + "\t" + preserveName + "\n") && written;
    }
    std::fflush(stdout);
  }
  if (json)
    written = WriteOut(document.EndArray().EndObject().Text());
  if (options.Has("plot")) {
    const std::unique_ptr<QGuiApplication> app = OffscreenGuiApplication();
    if (!histogram.Save(options.Value("plot"))) {
      std::fprintf(stderr, "quorvant-cli surrogates: cannot write the plot %s\n", options.Value("plot").c_str());
      status = ExitInputError;
    }
  }
  if (std::fflush(stdout) != 0 || !written) {
    std::fprintf(stderr, "quorvant-cli surrogates: cannot write to standard output\n");
    return ExitInputError;
  }
  return status;
}
