// quorvant-cli distance: the algorithmic distance D, the relative distance d
// and the similarity factor s between sequence files, in the layout of the
// Algorithmic Distance command's grid.

#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliGui.h"
#include "cli/CliJson.h"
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
#include <memory>

namespace {

const std::string Usage = std::string(
    "Usage: quorvant-cli distance [OPTIONS] [--] [FILE...]\n"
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
    "Options:\n") + CharsetHelp + ProjectHelp +
    "  --corpus FILE       append FILE to every sequence (x C, and y C x C for a\n"
    "                      pair); repeat the option to join several corpus files\n"
    "                      in the order given\n"
    "  --matrix M          write only one block: D, d or s\n"
    "  --format FORMAT     table (the default, as below), phylip (one block, d\n"
    "                      unless --matrix says otherwise, as a square PHYLIP\n"
    "                      distance matrix named by the file names without\n"
    "                      folder) or json (one JSON document: the names, K of\n"
    "                      each file and the D, d and s matrices)\n"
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
    "                      standard output\n"
    "  --stats             tell on standard error how many engine runs were made\n"
    "                      and how many K values came from the cache\n"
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
    "Exit status: 0 success; 1 a file or corpus file could not be read, or K\n"
    "tables that are damaged, foreign to one another, or miss or repeat runs\n"
    "(nothing is written then); 2 usage error.\n";

// Writes the result to standard output or, whole, to the --output file.
int writeResult(const TCliArgs &options, const std::string &text) {
  if (options.Has("output")) {
    const int error = AtomicWriteFile(options.Value("output"), text);
    if (error != 0) {
      std::fprintf(stderr, "quorvant-cli distance: cannot write %s: %s\n", options.Value("output").c_str(),
                   std::strerror(error));
      return ExitInputError;
    }
    return ExitOk;
  }
  if (!WriteOut(text) || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "quorvant-cli distance: cannot write to standard output\n");
    return ExitInputError;
  }
  return ExitOk;
}

// The heat map of d that --heatmap asks for.
int writeHeatMap(const TCliArgs &options, const TAlgorithmicDistance &distance) {
  if (!options.Has("heatmap"))
    return ExitOk;
  THeatMap map;
  for (const std::string &name : distance.Names)
    map.Names.push_back(FileNameOnly(name));
  map.Lower = distance.RelativeLower();
  const std::unique_ptr<QGuiApplication> app = OffscreenGuiApplication();
  map.Layout();
  if (map.Save(options.Value("heatmap")))
    return ExitOk;
  std::fprintf(stderr, "quorvant-cli distance: cannot write the heat map %s\n", options.Value("heatmap").c_str());
  return ExitInputError;
}

// The rows of the grid as tab-separated lines, all blocks or one.
std::string matrixText(const TAlgorithmicDistance &distance, const std::string &block) {
  const std::vector<std::vector<std::string>> rows = distance.GridRows(".");
  const auto n = static_cast<std::size_t>(distance.Count);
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
  return text;
}

// The matrices in the chosen format.
std::string resultText(const TAlgorithmicDistance &distance, const std::string &block, const std::string &format) {
  auto value = [&](const std::string &name, std::int32_t i, std::int32_t j) {
    return name == "D" ? static_cast<double>(distance.Distance(i, j))
           : name == "d" ? distance.RelativeDistance(i, j)
                         : distance.Similarity(i, j);
  };
  std::vector<std::string> names;
  for (const std::string &name : distance.Names)
    names.push_back(FileNameOnly(name));
  if (format == "phylip") {
    const std::string which = block.empty() ? "d" : block;
    std::vector<double> lower;
    for (std::int32_t j = 0; j < distance.Count; ++j)
      for (std::int32_t i = 0; i < j; ++i)
        lower.push_back(value(which, i, j));
    return PhylipText(names, lower, false);
  }
  if (format == "json") {
    TJsonWriter json;
    json.BeginObject().Key("names").BeginArray();
    for (const std::string &name : names)
      json.String(name);
    json.EndArray().Key("paths").BeginArray();
    for (const std::string &name : distance.Names)
      json.String(name);
    json.EndArray().Key("K").BeginArray();
    for (std::int64_t k : distance.SingleK)
      k < 0 ? json.Null() : json.Integer(k);
    json.EndArray();
    for (const char *name : {"D", "d", "s"}) {
      if (!block.empty() && block != name)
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
    return json.EndObject().Text();
  }
  return matrixText(distance, block);
}

void tellStats(const TCliArgs &options, std::uint64_t engineRuns, std::uint64_t cacheHits) {
  if (options.Has("stats"))
    std::fprintf(stderr, "engine runs: %llu; from the cache: %llu\n", static_cast<unsigned long long>(engineRuns),
                 static_cast<unsigned long long>(cacheHits));
}

int merge(const TCliArgs &options, const std::string &block) {
  const std::vector<std::string> &names = options.Positional();
  std::vector<TKTable> tables(names.size());
  for (std::size_t t = 0; t < names.size(); ++t) {
    std::string text, error;
    if (ReadWholeFile(names[t], text) != 0) {
      std::fprintf(stderr, "quorvant-cli distance: cannot read the K table %s\n", names[t].c_str());
      return ExitInputError;
    }
    if (!tables[t].Parse(text, error)) {
      std::fprintf(stderr, "quorvant-cli distance: %s %s\n", names[t].c_str(), error.c_str());
      return ExitInputError;
    }
  }
  std::vector<TRecDistanceRun> runs;
  std::string error;
  if (!TKTable::Merge(tables, names, runs, error)) {
    std::fprintf(stderr, "quorvant-cli distance: %s\n", error.c_str());
    return ExitInputError;
  }
  TAlgorithmicDistance distance;
  distance.Prepare(tables.front().Files, TRecAnalysisTexts());
  distance.SetRuns(runs);
  const int status = writeResult(
      options, resultText(distance, block, options.Has("json") ? "json" : options.Value("format", "table")));
  return status == ExitOk ? writeHeatMap(options, distance) : status;
}

} // namespace

int RunDistance(const std::vector<std::string> &args) {
  TCliArgs options;
  options.Option("charset").Option("corpus").Option("matrix").Option("threads").Option("cache").Option("shard").Option("heatmap");
  options.Option("output").Alias("-o", "output").Flag("merge").Flag("stats").Flag("help").Alias("-h", "help");
  options.Option("format").Flag("json");
  ProjectInputOptions(options);
  std::string error;
  if (!options.Parse(args, error))
    return CliUsageError("distance", error);
  if (options.Has("help")) {
    std::fputs(Usage.c_str(), stdout);
    return ExitOk;
  }
  TCharacterSet charset;
  if (!CharsetOption(options, charset, error))
    return CliUsageError("distance", error);
  const std::string block = options.Value("matrix");
  if (options.Has("matrix") && block != "D" && block != "d" && block != "s")
    return CliUsageError("distance", "--matrix takes D, d or s");
  const std::string format = options.Has("json") ? "json" : options.Value("format", "table");
  if (format != "table" && format != "phylip" && format != "json")
    return CliUsageError("distance", "--format takes table, phylip or json");
  if (format != "table" && options.Has("shard"))
    return CliUsageError("distance", "--shard writes a K table, not a matrix");
  std::int64_t threads = 0;
  if (options.Has("threads") &&
      (!TryStrToInt(options.Value("threads"), threads) || threads < 1 || threads > 4096))
    return CliUsageError("distance", "--threads takes a number from 1 to 4096");
  std::int32_t shard = 0, shards = 0;
  if (options.Has("shard") && !TKTable::ParseShard(options.Value("shard"), shard, shards))
    return CliUsageError("distance", "--shard takes I/N, the shard I (1 to N) of N");
  if (options.Has("merge")) {
    for (const char *other : {"charset", "corpus", "threads", "cache", "shard", "stats"})
      if (options.Has(other))
        return CliUsageError("distance", std::string("--merge takes the settings from the K tables, not --") + other);
    if (options.Positional().empty())
      return CliUsageError("distance", "no K table given");
    return merge(options, block);
  }
  if (options.Has("shard") && (options.Has("matrix") || options.Has("heatmap")))
    return CliUsageError("distance", "--shard writes a K table, not a matrix");
  std::vector<std::string> files;
  if (const int failed = ProjectInputFiles("distance", options, files))
    return failed;
  if (files.empty())
    return CliUsageError("distance", "no sequence file given");
  if (options.Has("shard"))
    for (const std::string &name : files)
      if (name.find_first_of("\r\n") != std::string::npos)
        return CliUsageError("distance", "a K table cannot name a file with a line break in its name");
  const std::vector<std::string> &corpusFiles = options.Values("corpus");

  TLoadWatch watch("distance");
  // Every run reads the corpus again; a corpus that is not all there would
  // give wrong figures, so it is checked once before the work starts.
  const TByteSet excluded = ExcludedBytes(charset);
  TSequence corpus;
  corpus.SetExcluded(excluded);
  for (const std::string &name : corpusFiles)
    if (!watch.Readable(name) || !corpus.AddFile(name) || watch.Failed)
      return ExitInputError;
  for (const std::string &name : files)
    if (!watch.Readable(name))
      return ExitInputError;

  std::unique_ptr<TKCache> cache;
  if (options.Has("cache"))
    cache = std::make_unique<TKCache>(options.Value("cache"));
  TProgress quiet;
  int status = ExitOk;
  if (options.Has("shard")) {
    TDistanceRuns runs;
    if (!runs.Load(files, corpusFiles, excluded) || watch.Failed)
      return ExitInputError;
    TKTable table;
    table.Charset = options.Value("charset", "default");
    table.Files = files;
    table.FileHashes = runs.Hashes;
    table.CorpusFiles = corpusFiles;
    table.CorpusHash = TContentHash::Of(corpus.GetText());
    table.Shard = shard;
    table.Shards = shards;
    std::size_t first = 0, last = 0;
    TKTable::Slice(runs.Runs.size(), shard, shards, first, last);
    runs.Compute(first, last, static_cast<int>(threads), cache.get(), quiet, files, 0,
                 static_cast<std::int64_t>(last - first));
    table.Runs.assign(runs.Runs.begin() + static_cast<std::ptrdiff_t>(first),
                      runs.Runs.begin() + static_cast<std::ptrdiff_t>(last));
    status = writeResult(options, table.Text());
    tellStats(options, runs.EngineRuns, runs.CacheHits);
  } else {
    TAlgorithmicDistance distance;
    distance.Threads = static_cast<int>(threads);
    distance.Cache = cache.get();
    if (!distance.Compute(files, corpusFiles, excluded, quiet, TRecAnalysisTexts()) || watch.Failed)
      return ExitInputError;
    status = writeResult(options, resultText(distance, block, format));
    if (status == ExitOk)
      status = writeHeatMap(options, distance);
    tellStats(options, distance.EngineRuns, distance.CacheHits);
  }
  if (cache && cache->StoreFailures > 0)
    std::fprintf(stderr, "quorvant-cli distance: %llu K values could not be stored in the cache %s\n",
                 static_cast<unsigned long long>(cache->StoreFailures.load()), cache->Folder().c_str());
  return status;
}
