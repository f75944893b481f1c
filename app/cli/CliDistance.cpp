// SPDX-License-Identifier: MIT
// quorvant-cli distance: the algorithmic distance D, the relative distance d
// and the similarity factor s between sequence files, in the layout of the
// Algorithmic Distance command's grid.

#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliGui.h"
#include "cli/CliJson.h"
#include "cli/CliOutput.h"
#include "cli/CliProgress.h"
#include "cli/CliProjectInput.h"

#include "analysis/AlgorithmicDistanceCalc.h"
#include "analysis/ContentHash.h"
#include "analysis/KTable.h"
#include "core/Globals.h"
#include "grammar/ComplexityReport.h"
#include "matrix/HeatMap.h"
#include "matrix/PhylipText.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {

// Turns a command line into a matrix of distances between sequence files, or into one shard's
// table of K values. RunDistance checks the options before it opens a sequence file, loads each
// text with the corpus appended and hands the texts to TDistanceRuns. The finished runs go into a
// TKTable for --shard, otherwise through TAlgorithmicDistance to writeMatrices and then
// writeHeatMap. merge() takes its runs from parsed K tables instead and joins that path at
// SetRuns, so both ways share the code that formats and writes. The matrix text is built whole
// before it is written.
const std::string Usage =
    std::string("Usage: quorvant-cli distance [OPTIONS] [--] [FILE...]\n"
                "       quorvant-cli distance --shard I/N [OPTIONS] [--] FILE...\n"
                "       quorvant-cli distance --merge [--matrix M] [--output OUT] [--] KTABLE...\n"
                "\n"
                "Compresses each sequence file and each concatenation of two of them into a\n"
                "grammar and writes, from their grammatical complexities K, the algorithmic\n"
                "distance D(x,y) = K(x|y) + K(y|x) = 2 K(yx) - K(x) - K(y), the relative\n"
                "distance d(x,y) = D(x,y) / K(yx) and the similarity factor\n"
                "s(x,y) = (1 - d(x,y)) * 100, y being the file given later. For N files the\n"
                "grammar is built N + N(N+1)/2 times.\n"
                "\n"
                "Options:\n") +
    CharsetHelp + ReadingHelp + NamesHelp + ProjectHelp +
    "  --split-records     read each file as FASTA records and make every record a\n"
    "                      taxon of its own (named by its header line)\n" +
    "  --corpus FILE       append FILE to every sequence (x C, and y C x C for a\n"
    "                      pair); repeat the option to join several corpus files\n"
    "                      in the order given\n"
    "  --matrix M          write only one block: D, d or s (s is a similarity,\n"
    "                      not with --format phylip or lsmat)\n"
    "  --format FORMAT     table (the default, as below), phylip (one block, d\n"
    "                      unless --matrix says otherwise, as a square PHYLIP\n"
    "                      distance matrix named by the input names, always with\n"
    "                      0 on its diagonal), lsmat (one block, d unless\n"
    "                      --matrix says otherwise, as tab-separated rows under a\n"
    "                      title row with an empty corner cell, 0 on the diagonal:\n"
    "                      what scikit-bio's DistanceMatrix and pandas read) or\n"
    "                      json (one JSON document: the names, K of each file and\n"
    "                      the D, d and s matrices)\n"
    "  --hollow            write 0 on the diagonal of D and d in the table and JSON\n"
    "                      formats too (D(x,x) and d(x,x) are small but not 0)\n"
    "  --phylip-names HOW  relaxed (the default: names of any length, a blank\n"
    "                      written as \"_\"; a name with TAB, CR or LF, or two\n"
    "                      names equal after that, are refused) or strict\n"
    "                      (PHYLIP's own 10-character names, made unique; needs\n"
    "                      --name-map)\n"
    "  --name-map FILE     with --phylip-names strict: write the short and the\n"
    "                      full name of every taxon, tab-separated, to FILE\n"
    "  --json              the same as --format json\n"
    "  --threads N         run N engines at once (default: one per core); the\n"
    "                      figures do not depend on it\n"
    "  --cache DIR         keep the K of every run in DIR, named by the content of\n"
    "                      its input (after character set and corpus) and the\n"
    "                      engine version, and take the K of runs found there\n"
    "                      instead of running the engine again; DIR may be shared\n"
    "                      by runs at the same time\n"
    "  --shard I/N         compute only the I-th (1 to N) of N slices of the runs\n"
    "                      (in their fixed order: the single runs, then the pairs)\n"
    "                      and write their K table instead of the matrices\n"
    "  --merge             the files are the K tables of all N shards of one\n"
    "                      computation: check that they cover every run exactly\n"
    "                      once and write the matrices as one unsharded run would\n"
    "  --heatmap FILE      also draw d as a heat map into FILE, rows and columns in\n"
    "                      the leaf order of its UPGMA tree drawn beside it (SVG\n"
    "                      when the name ends in .svg, PNG for .png, else BMP)\n"
    "  -o, --output OUT    write to OUT (replaced whole at the end) instead of\n"
    "                      standard output; - is standard output\n"
    "  --stats             tell on standard error how many engine runs were made\n"
    "                      and how many K values came from the cache\n" +
    TCliProgress::Help() +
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
    "A K table is a text file: a head with the engine, the character set, the\n"
    "shard, the sequence files (number, SHA-256 of the file's symbols followed by\n"
    "the corpus, name) and the corpus; then one line per run: \"single\" or\n"
    "\"pair\", the two sequence numbers (for a pair the later-listed first), the\n"
    "SHA-256 of both, K (\"-\" without a grammar) and the length; last a line\n"
    "\"end\".\n"
    "\n"
    "A file \"-\" is standard input. Names in the table are written with\n"
    "backslash, TAB, CR, LF and other control bytes escaped (\\\\, \\t, \\r, \\n,\n"
    "\\xHH).\n"
    "\n"
    "Exit status: 0 success; 1 a file or corpus file could not be read, an output\n"
    "could not be written or is one of the inputs, or K tables that are damaged,\n"
    "of another version, foreign to one another, or miss or repeat runs (nothing\n"
    "is written then); 2 usage error.\n";

// Writes the result to standard output or, whole, to the --output file.
int writeResult(const TCliArgs &options, const std::string &text) {
  // Without --output the target is "-", standard output. A failed write becomes exit status 1, the
  // same as an input that cannot be read.
  return WriteOutput("distance", options.Value("output", "-"), text) ? ExitOk : ExitInputError;
}

// The heat map of d that --heatmap asks for.
int writeHeatMap(const TCliArgs &options, const TAlgorithmicDistance &distance,
                 const std::vector<std::string> &names) {
  // No --heatmap is a success, so callers can call this without asking first.
  if (!options.Has("heatmap"))
    return ExitOk;
  THeatMap map;
  map.Names = names;
  // The map is drawn from d whatever --matrix chose for the text output.
  map.Lower = distance.RelativeLower();
  // Qt needs a QGuiApplication before it can work with fonts, so the object is made before Layout
  // and stays in scope until Save has returned.
  const std::unique_ptr<QGuiApplication> app = OffscreenGuiApplication();
  map.Layout();
  if (map.Save(options.Value("heatmap")))
    return ExitOk;
  // By now the matrices have been written. A failure here changes the exit status but does not
  // take them back.
  CliFail("distance", "cannot write the heat map " + options.Value("heatmap"));
  return ExitInputError;
}

// The rows of the grid as tab-separated lines, all blocks or one, titled by
// the input names.
std::string matrixText(const TAlgorithmicDistance &distance, const std::vector<std::string> &names,
                       const std::string &block, bool hollow) {
  // The grid comes with all three blocks. One block is cut out by row numbers further down, so
  // this function depends on the row order that GridRows uses.
  std::vector<std::vector<std::string>> rows = distance.GridRows(".");
  const auto n = static_cast<std::size_t>(distance.Count);
  // The blocks start at rows 0, N + 2 and 2N + 4.
  std::size_t first = 0, last = rows.size();
  // A block is a title row and N rows, and one row of empty cells parts it from the next, hence
  // the step of N + 2. For N = 3 the blocks start at rows 0, 5 and 10, and --matrix d takes rows 5
  // to 8, leaving out the separator in row 9.
  if (!block.empty()) {
    first = block == "D" ? 0 : block == "d" ? n + 2 : 2 * n + 4;
    last = first + n + 1;
  }
  // Both the title row and the first column of each block are overwritten, also in blocks that are
  // not printed, which keeps the indexes independent of the choice.
  for (std::size_t i = 0; i < n; ++i) {
    // The titles are names: escaped so that every row keeps its fields.
    for (std::size_t b : {std::size_t{0}, n + 2, 2 * n + 4}) {
      rows[b][i + 1] = TsvField(names[i]);
      rows[b + 1 + i][0] = TsvField(names[i]);
    }
    // Only D and d get the zeros. The diagonal of s starts at row 2N + 5 and keeps its computed
    // values, since a similarity of 0 there would mean the opposite.
    if (hollow)
      rows[1 + i][1 + i] = rows[n + 3 + i][1 + i] = "0";
  }
  std::string text;
  // The tab goes before every cell but the first, so a row of N + 1 cells has exactly N tabs and
  // the separator row keeps its empty fields.
  for (std::size_t r = first; r < last; ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      text += (c ? "\t" : "") + rows[r][c];
    text += "\n";
  }
  return text;
}

// How the result is written.
struct TRecDistanceOutput {
  std::string Block;  // D, d, s or empty for all
  std::string Format; // table, phylip, lsmat or json
  // Matters for table and json only. The phylip and lsmat branches of resultText have a zero
  // diagonal without it.
  bool Hollow = false;
  // RunDistance lets this be true only together with a NameMap and the phylip format.
  bool StrictNames = false;
  std::string NameMap; // file of the strict names' full names
};

// PHYLIP's 10-character names: the first characters of each name, blanks as
// "_", the end replaced by a number where two would be equal.
std::vector<std::string> strictNames(const std::vector<std::string> &names) {
  std::vector<std::string> shortNames;
  // Holds each short name given so far. The order of the input therefore decides who keeps the
  // plain form: the first of two equal names does, the later one gets a number.
  std::set<std::string> taken;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string name;
    // Only the bytes 0x21 to 0x7e are kept. Blanks, control bytes and the bytes of non-ASCII
    // letters drop out, and the characters after them move up into the ten places.
    for (char c : names[i])
      if (static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7f && name.size() < 10)
        name += c;
    // Room is made for "_" and the number, so the result stays within 10 characters. Two names
    // that both start with "Escherichia" give "Escherichi" and "Escheric_1", and a third gives
    // "Escheric_2". A name with no usable character becomes "_1". Each try builds on the one
    // before: a third "ab" goes from "ab" over the taken "ab_1" to "ab_1_2".
    for (std::size_t k = 1; name.empty() || taken.count(name); ++k) {
      const std::string number = std::to_string(k);
      name = name.substr(0, std::min(name.size(), 10 - number.size() - 1)) + "_" + number;
    }
    taken.insert(name);
    shortNames.push_back(name);
  }
  return shortNames;
}

// False with the message when a relaxed PHYLIP name cannot be written.
bool relaxedNamesFit(const std::vector<std::string> &names, std::string &error) {
  // Maps the form written to PHYLIP back to the original name, so the message can show both names
  // that collide.
  std::map<std::string, std::string> written;
  for (const std::string &name : names) {
    // These three bytes are refused, not escaped, because the relaxed form is meant to carry the
    // name itself. A blank is the one character that gets replaced.
    if (name.find_first_of("\t\r\n") != std::string::npos) {
      error = "the name \"" + TsvField(name) + "\" holds a TAB, CR or LF, which PHYLIP cannot hold; " +
              "choose other names with --names or use --phylip-names strict";
      return false;
    }
    std::string phylip = name;
    std::replace(phylip.begin(), phylip.end(), ' ', '_');
    // emplace leaves an existing entry alone and returns it, which is how a clash is found. "a b"
    // and "a_b" both become "a_b" and are refused, and so are two identical names.
    auto [it, fresh] = written.emplace(phylip, name);
    if (!fresh) {
      error = "the names \"" + it->second + "\" and \"" + name + "\" are both written \"" + phylip +
              "\" in PHYLIP; choose other names with --names or use --phylip-names strict";
      return false;
    }
  }
  return true;
}

// The matrices in the chosen format; false with the message when the names
// cannot be written in it.
bool resultText(const TAlgorithmicDistance &distance, const std::vector<std::string> &names,
                const std::vector<std::string> &paths, const TRecDistanceOutput &output, std::string &text,
                std::string &nameMap, std::string &error) {
  // Gives one cell for the phylip, lsmat and json branches. D is an integer and is widened to
  // double so that all three measures share one return type. Hollow never touches s.
  auto value = [&](const std::string &name, std::int32_t i, std::int32_t j) {
    if (i == j && output.Hollow && name != "s")
      return 0.0;
    return name == "D"   ? static_cast<double>(distance.Distance(i, j))
           : name == "d" ? distance.RelativeDistance(i, j)
                         : distance.Similarity(i, j);
  };
  // The single-matrix formats fall back to d when no block was chosen. The json branch looks at
  // output.Block instead, where empty means all three.
  const std::string which = output.Block.empty() ? "d" : output.Block;
  if (output.Format == "phylip") {
    std::vector<std::string> written = names;
    // The map gets one line per taxon in input order, the short name first. The full name is
    // escaped, as a TAB in it would otherwise add a field.
    if (output.StrictNames) {
      written = strictNames(names);
      for (std::size_t i = 0; i < names.size(); ++i)
        nameMap += written[i] + "\t" + TsvField(names[i]) + "\n";
    } else if (!relaxedNamesFit(names, error)) {
      return false;
    }
    // Only the cells off the diagonal are collected, row by row: for three files (0,1), (0,2),
    // (1,2), which is N(N-1)/2 values. PhylipText relies on this order to put them back in place.
    std::vector<double> lower;
    for (std::int32_t j = 0; j < distance.Count; ++j)
      for (std::int32_t i = 0; i < j; ++i)
        lower.push_back(value(which, i, j));
    text = PhylipText(written, lower, false);
    return true;
  }
  // The title row starts with a tab, which makes the empty corner cell. The diagonal is the
  // literal 0 with or without --hollow, because readers of distance matrices expect it.
  if (output.Format == "lsmat") {
    text.clear();
    for (const std::string &name : names)
      text += "\t" + TsvField(name);
    text += "\n";
    for (std::int32_t i = 0; i < distance.Count; ++i) {
      text += TsvField(names[static_cast<std::size_t>(i)]);
      for (std::int32_t j = 0; j < distance.Count; ++j)
        text += "\t" + (i == j ? std::string("0") : FloatToStrC(value(which, i, j)));
      text += "\n";
    }
    return true;
  }
  if (output.Format == "json") {
    TJsonWriter json;
    json.BeginObject().Key("names").BeginArray();
    for (const std::string &name : names)
      json.String(name);
    // The names array holds text, so bytes that are not valid UTF-8 may not come through it
    // unchanged. The hexadecimal arrays below appear only when at least one entry needs them, and
    // then list every entry, so that the indexes of both arrays match.
    json.EndArray();
    // Names that are not UTF-8 keep their bytes, so they lead back to their files.
    if (std::any_of(names.begin(), names.end(), [](const std::string &name) { return !IsValidUtf8(name); })) {
      json.Key("name_bytes").BeginArray();
      for (const std::string &name : names)
        json.String(HexBytes(name));
      json.EndArray();
    }
    json.Key("paths").BeginArray();
    for (const std::string &path : paths)
      json.String(path);
    json.EndArray();
    if (std::any_of(paths.begin(), paths.end(), [](const std::string &path) { return !IsValidUtf8(path); })) {
      json.Key("path_bytes").BeginArray();
      for (const std::string &path : paths)
        json.String(HexBytes(path));
      json.EndArray();
    }
    // A negative K marks a file that has no grammar and is written as null, which keeps the array
    // aligned with names.
    json.Key("K").BeginArray();
    for (std::int64_t k : distance.SingleK)
      k < 0 ? json.Null() : json.Integer(k);
    json.EndArray();
    // The key of each matrix is the block name itself, and value() picks the measure by the same
    // string.
    for (const char *name : {"D", "d", "s"}) {
      if (!output.Block.empty() && output.Block != name)
        continue;
      json.Key(name).BeginArray();
      for (std::int32_t i = 0; i < distance.Count; ++i) {
        json.BeginArray();
        for (std::int32_t j = 0; j < distance.Count; ++j)
          json.Number(value(name, i, j));
        json.EndArray();
      }
      json.EndArray();
    }
    text = json.EndObject().Text();
    return true;
  }
  text = matrixText(distance, names, output.Block, output.Hollow);
  return true;
}

// Writes the matrices, and the name map of strict PHYLIP names.
int writeMatrices(const TCliArgs &options, const TAlgorithmicDistance &distance,
                  const std::vector<std::string> &names, const std::vector<std::string> &paths,
                  const TRecDistanceOutput &output) {
  // All text is made before the first write, so names that the format refuses leave no output
  // behind.
  std::string text, nameMap, error;
  if (!resultText(distance, names, paths, output, text, nameMap, error)) {
    CliFail("distance", error);
    return ExitInputError;
  }
  // The name map goes first: if it cannot be written, no matrix appears whose short names nobody
  // could resolve.
  if (output.StrictNames && !WriteOutput("distance", output.NameMap, nameMap))
    return ExitInputError;
  return writeResult(options, text);
}

// The counts go to standard error, so they never mix with a matrix or K table on standard output.
void tellStats(const TCliArgs &options, std::uint64_t engineRuns, std::uint64_t cacheHits) {
  if (options.Has("stats"))
    std::fprintf(stderr, "engine runs: %llu; from the cache: %llu\n",
                 static_cast<unsigned long long>(engineRuns), static_cast<unsigned long long>(cacheHits));
}

// Joins shards into the result of one whole computation. The first table that cannot be read or
// parsed ends the work, since the matrices need every run.
int merge(const TCliArgs &options, const TRecDistanceOutput &output) {
  const std::vector<std::string> &names = options.Positional();
  std::vector<TKTable> tables(names.size());
  for (std::size_t t = 0; t < names.size(); ++t) {
    std::string text, error;
    if (const int cause = ErrorOf(ReadWholeFile(names[t], text)); cause != 0) {
      CliFail("distance", "cannot read the K table " + names[t], cause);
      return ExitInputError;
    }
    if (!tables[t].Parse(text, error)) {
      CliFail("distance", names[t] + " " + error);
      return ExitInputError;
    }
  }
  std::vector<TRecDistanceRun> runs;
  std::string error;
  // Besides joining the runs, this is the check that the tables belong together. Only after it has
  // succeeded may the file list of the first table stand for all of them.
  if (!TKTable::Merge(tables, names, runs, error)) {
    CliFail("distance", error);
    return ExitInputError;
  }
  TAlgorithmicDistance distance;
  // Prepare gets the names and empty texts, because the K values are already known. SetRuns must
  // follow it and supplies them.
  distance.Prepare(tables.front().Files, TRecAnalysisTexts());
  distance.SetRuns(runs);
  // A K table holds names but no paths, so the names are passed for both and the "paths" array of
  // the JSON output repeats them.
  const int status = writeMatrices(options, distance, tables.front().Files, tables.front().Files, output);
  return status == ExitOk ? writeHeatMap(options, distance, tables.front().Files) : status;
}

} // namespace

// Carries out the distance command and returns its exit status. The checks run from cheap to
// costly: option values first, then clashes between options, then files, and the engine last, so a
// mistyped option does not cost a long computation.
int RunDistance(const std::vector<std::string> &args) {
  TCliArgs options;
  DeclareReadingOptions(options, true);
  ProjectInputOptions(options);
  options.Option("corpus").Option("matrix").Option("threads").Option("cache").Option("shard").Option(
      "heatmap");
  options.Option("output").Alias("-o", "output").Flag("merge").Flag("stats").Flag("help").Alias("-h", "help");
  options.Option("format").Flag("json").Flag("hollow").Option("phylip-names").Option("name-map");
  TCliProgress::Declare(options);
  std::string error;
  if (!options.Parse(args, error))
    return CliUsageError("distance", error);
  // Help is served right after parsing, before any value is judged, so --help still works beside
  // an option with a wrong value.
  if (options.Has("help")) {
    WriteOut(Usage);
    return ExitOk;
  }
  TRecSequenceReading reading;
  TInputNames inputNames;
  // The two calls share one error text. The second is skipped when the first fails, so the message
  // belongs to the first problem.
  if (!ReadingOptions(options, reading, error) || !NamesOption(options, inputNames, error))
    return CliUsageError("distance", error);
  TRecDistanceOutput output;
  output.Block = options.Value("matrix");
  // The test of Has lets a missing --matrix through as an empty Block, meaning all blocks, while
  // an empty value typed by the user is refused.
  if (options.Has("matrix") && output.Block != "D" && output.Block != "d" && output.Block != "s")
    return CliUsageError("distance", "--matrix takes D, d or s");
  // --json wins over --format: with both given the value of --format is not looked at.
  output.Format = options.Has("json") ? "json" : options.Value("format", "table");
  if (output.Format != "table" && output.Format != "phylip" && output.Format != "lsmat" &&
      output.Format != "json")
    return CliUsageError("distance", "--format takes table, phylip, lsmat or json");
  if (output.Block == "s" && (output.Format == "phylip" || output.Format == "lsmat"))
    return CliUsageError("distance", "s is a similarity, not a distance: --format " + output.Format +
                                         " takes --matrix D or d");
  output.Hollow = options.Has("hollow");
  const std::string phylipNames = options.Value("phylip-names", "relaxed");
  if (phylipNames != "relaxed" && phylipNames != "strict")
    return CliUsageError("distance", "--phylip-names takes relaxed or strict");
  output.StrictNames = phylipNames == "strict";
  if (options.Has("phylip-names") && output.Format != "phylip")
    return CliUsageError("distance", "--phylip-names belongs to --format phylip");
  // Both or neither: short names without a map could not be traced back, and a map without short
  // names would have nothing to hold.
  if (output.StrictNames != options.Has("name-map"))
    return CliUsageError("distance", "--phylip-names strict and --name-map FILE go together");
  output.NameMap = options.Value("name-map");
  // The map is written before the matrix, so with one shared target the matrix would replace it.
  if (output.StrictNames && output.NameMap == options.Value("output"))
    return CliUsageError("distance", "--name-map and --output name the same file");
  if (output.Format != "table" && options.Has("shard"))
    return CliUsageError("distance", "--shard writes a K table, not a matrix");
  // 0 stays when --threads is missing and is passed on to Compute as "not given". A typed 0 is
  // refused, so the two cannot be confused.
  std::int64_t threads = 0;
  if (options.Has("threads") &&
      (!TryStrToInt(options.Value("threads"), threads) || threads < 1 || threads > 4096))
    return CliUsageError("distance", "--threads takes a number from 1 to 4096");
  std::int32_t shard = 0, shards = 0;
  if (options.Has("shard") && !TKTable::ParseShard(options.Value("shard"), shard, shards))
    return CliUsageError("distance", "--shard takes I/N, the shard I (1 to N) of N");
  std::vector<std::string> files;
  // A nonzero result is itself the exit status to return. Zero means that files is filled, though
  // it may still be empty.
  if (const int failed = ProjectInputFiles("distance", options, files))
    return failed;
  const std::vector<std::string> &corpusFiles = options.Values("corpus");
  // Corpus files count as inputs in the checks below. "-" as a sequence file and again as --corpus
  // makes two readers of one stream and is refused.
  std::vector<std::string> allInputs = files;
  allInputs.insert(allInputs.end(), corpusFiles.begin(), corpusFiles.end());
  if (std::count(allInputs.begin(), allInputs.end(), "-") > 1)
    return CliUsageError("distance", "standard input (-) can be read only once");
  // All output targets are compared with the inputs before anything is written. This stands ahead
  // of the --merge branch so that K tables are covered as well as sequence files.
  for (const std::string &target : {options.Value("output"), output.NameMap, options.Value("heatmap")})
    if (!target.empty() && !OutputIsNotInput("distance", target, allInputs))
      return ExitInputError;
  // Options that shape how the runs are computed are refused here, because the tables already fix
  // them. Options that only shape the output, such as --format, --matrix, --hollow and --heatmap,
  // stay allowed.
  if (options.Has("merge")) {
    for (const char *other : {"charset", "corpus", "threads", "cache", "shard", "stats", "fold-case", "drop",
                              "split-records", "names"})
      if (options.Has(other))
        return CliUsageError("distance",
                             std::string("--merge takes the settings from the K tables, not --") + other);
    if (files.empty())
      return CliUsageError("distance", "no K table given");
    return merge(options, output);
  }
  if (options.Has("shard") && (options.Has("matrix") || options.Has("heatmap")))
    return CliUsageError("distance", "--shard writes a K table, not a matrix");
  if (files.empty())
    return CliUsageError("distance", "no sequence file given");
  // Each shard process must read the same input: a pipe is read only once.
  if (options.Has("shard") && std::count(allInputs.begin(), allInputs.end(), "-") > 0)
    return CliUsageError("distance",
                         "--shard cannot read standard input (-): every shard reads the same files");

  // Every run reads the corpus again; a corpus that is not all there would
  // give wrong figures, so it is read once before the work starts.
  std::string corpus;
  if (!ReadCorpus("distance", corpusFiles, reading, corpus))
    return ExitInputError;
  std::vector<TRecCliInput> inputs;
  bool failed = false;
  // There are two kinds of failure: a false return is a usage error and ends with status 2, while
  // the failed flag reports an input problem and ends with status 1.
  if (!CollectInputs("distance", files, reading, inputNames, inputs, failed))
    return ExitUsage;
  // One missing input stops everything, since each file has a row and a column in the matrix.
  if (failed)
    return ExitInputError;
  std::vector<std::string> names, paths, texts;
  for (TRecCliInput &input : inputs) {
    if (!LoadInput("distance", reading, input))
      return ExitInputError;
    names.push_back(input.Name);
    paths.push_back(input.Path);
    // The corpus is part of every text from here on. Joining the texts of y and x then gives y C x
    // C without any special case for pairs.
    texts.push_back(std::move(input.Text) + corpus);
    input.Text = std::string(); // its memory goes back before the run
  }
  // The K table has one entry per line, so a CR or LF in a name would break it apart. This is
  // checked before the engine starts.
  if (options.Has("shard"))
    for (const std::string &name : names)
      if (name.find_first_of("\r\n") != std::string::npos)
        return CliUsageError("distance", "a K table cannot name a file with a line break in its name");

  // Stays null without --cache, and Compute receives the plain pointer in both cases.
  std::unique_ptr<TKCache> cache;
  if (options.Has("cache"))
    cache = std::make_unique<TKCache>(options.Value("cache"));
  TCliProgress progress("distance", options);
  TDistanceRuns runs;
  // SetTexts comes first: the hashes and the list of runs read below, before Compute, rest on it.
  // The texts are moved, so the local vector must not be used afterwards.
  runs.SetTexts(std::move(texts));
  runs.Reading = reading.Key();
  int status = ExitOk;
  // The head of the table records the settings, hashes and shard numbers, which are what a later
  // --merge has to compare.
  if (options.Has("shard")) {
    TKTable table;
    table.Reading = runs.Reading;
    table.Files = names;
    table.FileHashes = runs.Hashes;
    table.CorpusFiles = corpusFiles;
    table.CorpusHash = TContentHash::Of(corpus);
    table.Shard = shard;
    table.Shards = shards;
    std::size_t first = 0, last = 0;
    // Sets the half-open range [first, last) in the fixed order of the runs. Three files make 3
    // single runs and 6 pairs, so all shards together must cover 0 to 9 with no gap or overlap.
    TKTable::Slice(runs.Runs.size(), shard, shards, first, last);
    runs.Compute(first, last, static_cast<int>(threads), cache.get(), progress, names, 0,
                 static_cast<std::int64_t>(last - first));
    progress.Finish();
    // Only the slice computed here is copied. Entries outside it hold no results from this
    // process.
    table.Runs.assign(runs.Runs.begin() + static_cast<std::ptrdiff_t>(first),
                      runs.Runs.begin() + static_cast<std::ptrdiff_t>(last));
    status = writeResult(options, table.Text());
  } else {
    runs.Compute(static_cast<int>(threads), cache.get(), progress, names);
    progress.Finish();
    TAlgorithmicDistance distance;
    // The same Prepare and SetRuns sequence as in merge(), which is what makes a merged result
    // equal to an unsharded one.
    distance.Prepare(names, TRecAnalysisTexts());
    distance.SetRuns(runs.Runs);
    status = writeMatrices(options, distance, names, paths, output);
    if (status == ExitOk)
      status = writeHeatMap(options, distance, names);
  }
  // Reached after a failed write too, so the statistics still tell what work was done.
  tellStats(options, runs.EngineRuns, runs.CacheHits);
  // A K value that could not be stored only costs time in a later run. It is reported, but the
  // exit status stays as it was.
  if (cache && cache->StoreFailures > 0)
    CliFail("distance", std::to_string(cache->StoreFailures.load()) +
                            " K values could not be stored in the cache " + cache->Folder());
  return status;
}
