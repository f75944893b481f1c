// quorvant-cli distance: the algorithmic distance D, the relative distance d
// and the similarity factor s between sequence files, in the layout of the
// Algorithmic Distance command's grid.

#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"

#include "analysis/AlgorithmicDistanceCalc.h"

#include <cstdio>

namespace {

const std::string Usage = std::string(
    "Usage: quorvant-cli distance [OPTIONS] [--] FILE...\n"
    "\n"
    "Compresses each sequence file and each concatenation of two of them into a\n"
    "grammar and writes, from their grammatical complexities K, the algorithmic\n"
    "distance D(x,y) = K(x|y) + K(y|x) = 2 K(yx) - K(x) - K(y), the relative\n"
    "distance d(x,y) = D(x,y) / K(yx) and the similarity factor\n"
    "s(x,y) = (1 - d(x,y)) * 100, y being the file given later. For N files the\n"
    "grammar is built N + N(N+1)/2 times.\n"
    "\n"
    "Options:\n") + CharsetHelp +
    "  --corpus FILE       append FILE to every sequence (x C, and y C x C for a\n"
    "                      pair); repeat the option to join several corpus files\n"
    "                      in the order given\n"
    "  --matrix M          write only one block: D, d or s\n"
    "  -h, --help          show this text\n"
    "\n"
    "Output: tab-separated rows of N + 1 cells. Each block has a title row (its\n"
    "name \"D(x,y)\", \"d(x,y)\" or \"s(x,y)\" and the file names without folder) and\n"
    "one row per file (its name and its N values). Without --matrix the D, d and\n"
    "s blocks follow one another, separated by a row of empty cells. D is an\n"
    "integer, d and s are reals with up to 15 significant digits and \".\" as the\n"
    "decimal point; two files of fewer than 2 symbols together have d = 0 and\n"
    "s = 100.\n"
    "\n"
    "Exit status: 0 success; 1 a file or corpus file could not be read (nothing\n"
    "is written then); 2 usage error.\n";

} // namespace

int RunDistance(const std::vector<std::string> &args) {
  TCliArgs options;
  options.Option("charset").Option("corpus").Option("matrix").Flag("help").Alias("-h", "help");
  std::string error;
  if (!options.Parse(args, error))
    return CliUsageError("distance", error);
  if (options.Has("help")) {
    std::fputs(Usage.c_str(), stdout);
    return ExitOk;
  }
  TCharacterSet charset;
  if (!CharacterSetByName(options.Value("charset", "default"), charset))
    return CliUsageError("distance", "unknown character set \"" + options.Value("charset") +
                                         "\" (default, control, none or fasta)");
  const std::string block = options.Value("matrix");
  if (options.Has("matrix") && block != "D" && block != "d" && block != "s")
    return CliUsageError("distance", "--matrix takes D, d or s");
  const std::vector<std::string> &files = options.Positional();
  if (files.empty())
    return CliUsageError("distance", "no sequence file given");
  const std::vector<std::string> &corpusFiles = options.Values("corpus");

  TLoadWatch watch("distance");
  // Every run reads the corpus again; a corpus that is not all there would
  // give wrong figures, so it is checked once before the work starts.
  TSequence corpus;
  for (const std::string &name : corpusFiles)
    if (!watch.Readable(name) || !corpus.AddFile(name) || watch.Failed)
      return ExitInputError;
  for (const std::string &name : files)
    if (!watch.Readable(name))
      return ExitInputError;

  TAlgorithmicDistance distance;
  TProgress quiet;
  if (!distance.Compute(files, corpusFiles, ExcludedBytes(charset), quiet, TRecAnalysisTexts()) || watch.Failed)
    return ExitInputError;

  const std::vector<std::vector<std::string>> rows = distance.GridRows(".");
  const std::size_t n = files.size();
  // The blocks start at rows 0, N + 2 and 2N + 4.
  std::size_t first = 0, last = rows.size();
  if (!block.empty()) {
    first = block == "D" ? 0 : block == "d" ? n + 2 : 2 * n + 4;
    last = first + n + 1;
  }
  std::string text;
  for (std::size_t r = first; r < last; ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      text += (c ? "\t" : "") + rows[r][c];
    text += "\n";
  }
  if (!WriteOut(text) || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "quorvant-cli distance: cannot write to standard output\n");
    return ExitInputError;
  }
  return ExitOk;
}
