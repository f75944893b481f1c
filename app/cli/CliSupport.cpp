// SPDX-License-Identifier: MIT
// quorvant-cli support: how firmly the sequences' distance tree holds each of
// its groups, by a block bootstrap of the sequences.

#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliGui.h"
#include "cli/CliJson.h"
#include "cli/CliOutput.h"
#include "cli/CliProgress.h"
#include "cli/CliTreeJson.h"

#include "analysis/DistanceRuns.h"
#include "analysis/KTable.h"
#include "analysis/TreeBootstrap.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "grammar/ComplexityReport.h"
#include "matrix/Newick.h"
#include "matrix/TreeDrawing.h"
#include "matrix/TreeGroups.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Starting from a std::string makes each following + join texts.
const std::string Usage =
    std::string("Usage: quorvant-cli support --replicates B [OPTIONS] [--] FILE...\n"
                "       quorvant-cli support --replicates B --seed S --shard I/M [OPTIONS]\n"
                "                            [--] FILE...\n"
                "       quorvant-cli support --merge [OPTIONS] [--] SHARD...\n"
                "\n"
                "Builds the tree of the relative distances d of the sequence files (as\n"
                "quorvant-cli distance measures them) and tells for each of its groups the\n"
                "percent of B bootstrap trees that hold it. Each bootstrap replicate rebuilds\n"
                "every sequence to its own length from blocks of L symbols that start at\n"
                "random places (drawn with replacement; the last block is cut), measures d\n"
                "anew and builds the tree with the same method. Groups are clades (the taxa\n"
                "below an inner node) for upgma and wpgma, splits of the taxa in two for nj.\n"
                "\n"
                "Options:\n") +
    CharsetHelp +
    "  --replicates B      number of bootstrap replicates, 1 to 100000\n"
    "  --block L           block length in symbols (default for a sequence of n\n"
    "                      symbols: max(50, ceil(sqrt(n))); a sequence not longer\n"
    "                      than L is taken whole)\n"
    "  --method NAME       upgma (the default), wpgma or nj (neighbor joining)\n"
    "  --seed S            seed of the replicates (0 to 2^63 - 1): the same seed\n"
    "                      gives the same values on any number of threads and\n"
    "                      shards; without it the clock seeds it\n"
    "  --threads N         run N engines at once (default: one per core)\n"
    "  --consensus         write the majority-rule consensus of the replicate\n"
    "                      trees (every group held by more than half of them)\n"
    "                      instead of the tree of the sequences\n"
    "  --shard I/M         compute only the I-th (1 to M) of M ranges of the\n"
    "                      replicates and write their trees as a support table\n"
    "                      (needs --seed)\n"
    "  --merge             the files are the support tables of all M shards: check\n"
    "                      that they cover every replicate once and write what an\n"
    "                      unsharded run writes (--replicates, --method, --block,\n"
    "                      --seed and --charset may be given; they must be the\n"
    "                      tables' own)\n"
    "  --json              write one JSON document: the tree's method, taxa, newick\n"
    "                      and nodes, each inner node with its support in percent\n"
    "                      (with --consensus: method, replicates and consensus)\n"
    "  --image FILE        also draw the tree with its support values into FILE\n"
    "                      (SVG when the name ends in .svg, PNG for .png, else BMP)\n"
    "  -o, --output OUT    write to OUT (replaced whole at the end)\n" +
    TCliProgress::Help() +
    "  -h, --help          show this text\n"
    "\n"
    "Output: the tree in Newick notation, the support of each inner node (in\n"
    "percent, up to 15 significant digits) as its label; groups that every tree\n"
    "holds (the top, and for nj the splits off one taxon) have no label.\n"
    "\n"
    "A support table is a text file: the line \"quorvant support 1\", then lines\n"
    "\"method\", \"replicates\" (B), \"shard\" (I/M), \"charset\", \"block\" (0 for\n"
    "the default), \"seed\", \"taxa\" (the names) and \"distances\" (the lower\n"
    "triangle of d, row by row), each followed by TAB and its values separated by\n"
    "TAB; per replicate a line \"replicate\", its number and its tree in Newick;\n"
    "last the line \"end\".\n"
    "\n"
    "Exit status: 0 success; 1 a file could not be read or written, or support\n"
    "tables that are damaged, foreign to one another, or miss or repeat\n"
    "replicates; 2 usage error.\n";

// The order must be that of TTreeMethod's enumerators: methodFromName casts an index here to the
// enum, and writeSupport and RunSupport cast the enum back to an index.
const char *const MethodNames[] = {"upgma", "wpgma", "nj"};

// Leaves `method` unchanged when the name is unknown, so a caller's default survives.
bool methodFromName(const std::string &name, TTreeMethod &method) {
  for (int i = 0; i < 3; ++i)
    if (name == MethodNames[i]) {
      method = static_cast<TTreeMethod>(i);
      return true;
    }
  return false;
}

// std::to_chars without a precision gives the shortest text that reads back as the same double,
// 0.1 as "0.1" for instance. merge depends on this when it compares the distances of two tables
// for equality.
std::string exact(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Splits at TABs and keeps empty cells: "a", TAB, TAB, "b" gives "a", "" and "b". The result has
// at least one cell even for an empty line, so readTable may look at parts[0] unchecked.
std::vector<std::string> cells(const std::string &line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // On the last cell `tab` is npos, and substr cuts the huge count to the end of the line.
    parts.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos)
      return parts;
    start = tab + 1;
  }
}

// What one support table holds.
struct TRecSupportTable {
  std::string Method;
  // The B of the whole run, not the number of trees in this shard.
  std::int64_t Replicates = 0;
  std::vector<std::string> Taxa;
  // Lower triangle row by row, n(n-1)/2 values for n taxa.
  std::vector<double> Distances;
  // Newick text by replicate number, counted from 1 over the whole run.
  std::map<std::int64_t, std::string> Trees;
  // The lines "charset", "block" and "seed", as written.
  std::map<std::string, std::string> Settings;
};

// After the first line, the lines are recognised by their first cell and may come in any order
// before "end". The shard line is accepted but not kept, since the replicate numbers already tell
// what a table covers. Whether those numbers lie within 1 to B is checked in merge, not here. On
// failure `table` may be partly filled and `error` says why.
bool readTable(const std::string &text, TRecSupportTable &table, std::string &error) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != "quorvant support 1") {
    error = "not a support table";
    return false;
  }
  // The "end" line is the proof that the file is complete; without it a table cut off between two
  // lines would look like a smaller valid one.
  bool ended = false;
  while (std::getline(lines, line)) {
    if (ended) {
      error = "text after \"end\"";
      return false;
    }
    const std::vector<std::string> parts = cells(line);
    const std::string &kind = parts[0];
    if (kind == "end") {
      ended = true;
    } else if (kind == "method" && parts.size() == 2) {
      table.Method = parts[1];
    } else if (kind == "replicates" && parts.size() == 2) {
      if (!TryStrToInt(parts[1], table.Replicates) || table.Replicates < 1) {
        error = "bad replicate count";
        return false;
      }
    } else if (kind == "shard" && parts.size() == 2) {
    } else if ((kind == "charset" || kind == "block" || kind == "seed") && parts.size() == 2) {
      table.Settings[kind] = parts[1];
    } else if (kind == "taxa") {
      table.Taxa.assign(parts.begin() + 1, parts.end());
    } else if (kind == "distances") {
      for (std::size_t i = 1; i < parts.size(); ++i) {
        double value = 0;
        // The number must fill its whole cell: "0.5x" parses as 0.5 but stops before the end and
        // is refused.
        const auto result = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), value);
        if (result.ec != std::errc() || result.ptr != parts[i].data() + parts[i].size()) {
          error = "bad distance " + parts[i];
          return false;
        }
        table.Distances.push_back(value);
      }
    } else if (kind == "replicate" && parts.size() == 3) {
      std::int64_t number = 0;
      // emplace does not replace an existing entry, so its false result reveals a number that
      // occurs twice in this table.
      if (!TryStrToInt(parts[1], number) || !table.Trees.emplace(number, parts[2]).second) {
        error = "bad or repeated replicate " + parts[1];
        return false;
      }
    } else {
      error = "unknown line \"" + line.substr(0, 40) + "\"";
      return false;
    }
  }
  if (!ended) {
    error = "cut short (no \"end\" line)";
    return false;
  }
  // Three taxa need 3 distances and a single taxon needs none. Testing n < 1 first keeps n - 1
  // from wrapping around for a table without taxa.
  const std::size_t n = table.Taxa.size();
  TTreeMethod method;
  if (!methodFromName(table.Method, method) || n < 1 || table.Distances.size() != n * (n - 1) / 2) {
    error = "no method, taxa or distances";
    return false;
  }
  return true;
}

// Returns the exit status, so that callers can report and leave in one statement.
int fail(const std::string &message) {
  std::fprintf(stderr, "quorvant-cli support: %s\n", message.c_str());
  return ExitInputError;
}

// Without --output the target is "-", which WriteOutput takes as standard output.
int writeResult(const TCliArgs &options, const std::string &text) {
  return WriteOutput("support", options.Value("output", "-"), text) ? ExitOk : ExitInputError;
}

// The tree with its support, or the consensus, in the chosen form.
int writeSupport(const TCliArgs &options, TPhyloTree &tree, const std::map<std::string, int> &counts,
                 int replicates, const std::vector<std::string> &names) {
  const std::string method = MethodNames[static_cast<int>(tree.Method)];
  // The support has to be in the tree before it is drawn or written below; this is why `tree` is
  // passed as a reference that can be changed.
  TTreeGroups::SetSupport(tree, counts, replicates);
  // The image comes before the text, so when it cannot be saved the command ends without writing
  // its main output. It shows the tree of the sequences even with --consensus.
  if (options.Has("image")) {
    tree.Title = "Bootstrap Support";
    tree.SubTitle = std::to_string(replicates) + " replicates, " + method;
    tree.Footer = "Quorvant 2.1 (Build 0.97)";
    // Has to live until SaveTree is done. It is null when an application already runs, and that
    // one is used.
    const std::unique_ptr<QGuiApplication> app = OffscreenGuiApplication();
    if (!SaveTree(tree, options.Value("image")))
      return fail("cannot write the image " + options.Value("image"));
  }
  if (options.Has("consensus")) {
    // Made from the group counts alone; the branches of `tree` play no part, only its method,
    // which decides whether groups are clades or splits.
    const std::string consensus =
        TTreeGroups::ConsensusNewick(counts, replicates, names, TTreeGroups::Rooted(tree.Method));
    if (!options.Has("json"))
      return writeResult(options, consensus + "\n");
    TJsonWriter json;
    json.BeginObject().Field("method", method).Field("replicates", replicates).Field("consensus", consensus);
    return writeResult(options, json.EndObject().Text());
  }
  return writeResult(options, options.Has("json") ? TreeJson(tree, method) : NewickText(tree) + "\n");
}

// Reads each shard's table, checks that it belongs to the same run as the first, and pools the
// replicate trees by number. The tree of the sequences is then rebuilt from the stored distances
// and the groups are counted from the pooled trees, so the sequence files are not needed again.
int merge(const TCliArgs &options) {
  TRecSupportTable all;
  // Kept apart from all.Trees: `all` is a copy of the first table, its trees included, and adding
  // that table's trees to the same map would report them as repeated.
  std::map<std::int64_t, std::string> trees;
  for (const std::string &fileName : options.Positional()) {
    std::ifstream in(fileName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {}), error;
    // A file that did not open has its fail bit set but not its end-of-file bit.
    if (!in && !in.eof())
      return fail(fileName + ": cannot be read");
    TRecSupportTable table;
    if (!readTable(text, table, error))
      return fail(fileName + ": " + error);
    // readTable refuses a table without taxa, so an empty list can only mean that no table has
    // been taken yet.
    if (all.Taxa.empty()) {
      all = table;
    } else if (table.Method != all.Method || table.Replicates != all.Replicates || table.Taxa != all.Taxa ||
               table.Distances != all.Distances || table.Settings != all.Settings) {
      return fail(fileName + ": belongs to another run than " + options.Positional().front());
    }
    // The range is tested before the insertion. A number already brought by an earlier file makes
    // emplace fail, which catches overlapping shards or the same file given twice.
    for (auto &[number, tree] : table.Trees)
      if (number < 1 || number > all.Replicates || !trees.emplace(number, tree).second)
        return fail(fileName + ": replicate " + std::to_string(number) + " is repeated or out of range");
  }
  // Settings given with --merge must be those of the tables.
  const std::map<std::string, std::string> given{{"method", all.Method},
                                                 {"replicates", std::to_string(all.Replicates)},
                                                 {"charset", all.Settings["charset"]},
                                                 {"block", all.Settings["block"]},
                                                 {"seed", all.Settings["seed"]}};
  // The comparison is between texts, so a value has to be spelled as in the tables: a seed of 007
  // does not match 7.
  for (const auto &[option, value] : given)
    if (options.Has(option) && options.Value(option) != value)
      return fail("--" + option + " " + options.Value(option) + " differs from the tables' " + value);
  // The numbers are distinct and within 1 to B, so B entries mean that each replicate is there
  // once. With 100 replicates and 75 entries the message reports 25 missing.
  if (static_cast<std::int64_t>(trees.size()) != all.Replicates)
    return fail(std::to_string(all.Replicates - static_cast<std::int64_t>(trees.size())) + " of " +
                std::to_string(all.Replicates) + " replicates are missing");
  TPhyloTree tree;
  // Cannot fail here, because readTable has already checked the name.
  methodFromName(all.Method, tree.Method);
  tree.BuildTree(all.Taxa, all.Distances);
  std::map<std::string, int> counts;
  for (const auto &[number, newick] : trees) {
    std::vector<std::string> groups;
    std::string error;
    // The taxa and the rooted setting are those of the main tree, so that the groups found in a
    // replicate can be matched with the groups of that tree.
    if (!TTreeGroups::NewickGroups(newick, all.Taxa, TTreeGroups::Rooted(tree.Method), groups, error))
      return fail("replicate " + std::to_string(number) + ": " + error);
    TTreeGroups::Count(groups, counts);
  }
  return writeSupport(options, tree, counts, static_cast<int>(all.Replicates), all.Taxa);
}

} // namespace

// Checks the options before any sequence is read, then takes one of three ways. --merge works from
// support tables alone; a plain run computes the tree and its replicates together and hands both
// to writeSupport; --shard computes its own range of replicates and writes them as a table that
// merge can read. The last two share the reading of the sequences and the set-up of the bootstrap.
int RunSupport(const std::vector<std::string> &args) {
  TCliArgs options;
  options.Option("charset")
      .Option("replicates")
      .Option("block")
      .Option("method")
      .Option("seed")
      .Option("threads");
  options.Option("shard").Option("image").Option("output").Alias("-o", "output");
  options.Flag("consensus").Flag("merge").Flag("json").Flag("help").Alias("-h", "help");
  TCliProgress::Declare(options);
  std::string error;
  if (!options.Parse(args, error))
    return CliUsageError("support", error);
  // Comes before the test for files, so that --help works on its own.
  if (options.Has("help")) {
    std::fputs(Usage.c_str(), stdout);
    return ExitOk;
  }
  if (options.Positional().empty())
    return CliUsageError("support",
                         options.Has("merge") ? "no support table given" : "no sequence file given");
  // Leaves before the checks below, since --replicates is required there but optional with
  // --merge.
  if (options.Has("merge")) {
    if (options.Has("shard"))
      return CliUsageError("support", "--merge counts the trees of shards; it is not one itself");
    return merge(options);
  }
  TCharacterSet charset;
  if (!CharsetOption(options, charset, error))
    return CliUsageError("support", error);
  // The zeros that remain when an option is missing have a meaning: block 0 selects the default
  // block length, threads 0 one engine per core.
  std::int64_t replicates = 0, block = 0, threads = 0, seed = 0;
  if (!options.Has("replicates") || !TryStrToInt(options.Value("replicates"), replicates) || replicates < 1 ||
      replicates > 100000)
    return CliUsageError("support", "--replicates takes a number from 1 to 100000");
  // The upper bound also makes the later cast to 32 bits lossless.
  if (options.Has("block") &&
      (!TryStrToInt(options.Value("block"), block) || block < 1 || block > 2147483647))
    return CliUsageError("support", "--block takes a number from 1 to 2147483647");
  TTreeMethod method = TTreeMethod::UPGMA;
  if (options.Has("method") && !methodFromName(options.Value("method"), method))
    return CliUsageError("support", "--method takes upgma, wpgma or nj");
  if (options.Has("threads") &&
      (!TryStrToInt(options.Value("threads"), threads) || threads < 1 || threads > 4096))
    return CliUsageError("support", "--threads takes a number from 1 to 4096");
  if (options.Has("seed") && (!TryStrToInt(options.Value("seed"), seed) || seed < 0))
    return CliUsageError("support", "--seed takes a number from 0 to 2^63 - 1");
  std::int32_t shard = 0, shards = 0;
  if (options.Has("shard")) {
    if (!TKTable::ParseShard(options.Value("shard"), shard, shards))
      return CliUsageError("support", "--shard takes I/M, the shard I (1 to M) of M");
    if (!options.Has("seed"))
      return CliUsageError("support", "--shard needs --seed, so that all shards draw the same replicates");
    // These forms need the counts over all replicates, and a shard has only its own part.
    for (const char *other : {"consensus", "json", "image"})
      if (options.Has(other))
        return CliUsageError("support", std::string("--shard writes a support table; --") + other +
                                            " goes with --merge");
  }
  // With Random() below 1, the factor 2^62 keeps the seed under the 2^63 - 1 that --seed admits.
  // The inner scope holds the lock over both the seeding and the draw. A shard does not get here,
  // as it must bring its own seed.
  if (!options.Has("seed")) {
    TRandomLock lock;
    RandomizeOnce();
    seed = static_cast<std::int64_t>(Random() * 0x1p62);
  }

  TTreeBootstrap bootstrap;
  const std::vector<std::string> &files = options.Positional();
  {
    TRecSequenceReading reading;
    reading.Charset = charset;
    for (const std::string &name : files) {
      std::vector<TRecFastaRecord> sequences;
      if (!ReadInputSequences("support", name, reading, sequences))
        return ExitInputError;
      // Takes the text of the first record in each file. Texts and Names are both filled in the
      // order of `files`, so one index means the same sequence in both.
      bootstrap.Texts.push_back(std::move(sequences.front().Text));
    }
  }
  for (const std::string &name : files)
    bootstrap.Names.push_back(FileNameOnly(name));
  bootstrap.Method = method;
  bootstrap.Block = static_cast<std::uint32_t>(block);
  bootstrap.Seed = static_cast<std::uint64_t>(seed);
  bootstrap.Threads = static_cast<int>(threads);

  // The position counts the replicates; the tree of the sequences comes first.
  TCliProgress progress("support", options);
  // The whole run is item 0 of 1, so the positions reported by the bootstrap are directly the
  // fraction shown.
  progress.Item(std::to_string(replicates) + " replicates", 0, 1);
  TPhyloTree tree;
  if (!options.Has("shard")) {
    std::map<std::string, int> counts;
    bootstrap.SupportedTree(replicates, tree, counts, progress);
    // Blanks the progress line before the result or an error message is written.
    progress.Finish();
    return writeSupport(options, tree, counts, static_cast<int>(replicates), bootstrap.Names);
  }
  // TAB and line ends separate the cells and lines of a table, so such a name would break it apart
  // for readTable. A run without --shard writes no table and has returned above. Testing here
  // refuses the name before the long computation.
  for (const std::string &name : bootstrap.Names)
    if (name.find_first_of("\t\r\n") != std::string::npos)
      return CliUsageError("support",
                           "a support table cannot name a file with a TAB or line break in its name");
  std::vector<double> lower;
  // Fills `lower` with the distances as well, which the table carries so that merge can rebuild
  // this tree.
  bootstrap.Tree(tree, lower, progress);
  std::size_t first = 0, last = 0;
  // The slice counts from 0 and excludes `last`, while replicates count from 1: first = 25 and
  // last = 50 stand for replicates 26 to 50.
  TKTable::Slice(static_cast<std::size_t>(replicates), shard, shards, first, last);
  std::vector<TPhyloTree> trees;
  progress.Item("replicates " + std::to_string(first + 1) + " to " + std::to_string(last), 0, 1);
  bootstrap.Replicates(static_cast<std::int64_t>(first) + 1, static_cast<std::int64_t>(last), trees,
                       progress);
  progress.Finish();
  // These lines mirror the branches of readTable, and a change to one side needs the same change
  // to the other. The charset goes in as it was typed, so shards meant for one merge have to spell
  // it alike.
  std::string table = "quorvant support 1\nmethod\t" + std::string(MethodNames[static_cast<int>(method)]) +
                      "\nreplicates\t" + std::to_string(replicates) + "\nshard\t" + options.Value("shard") +
                      "\ncharset\t" + options.Value("charset", "default") + "\nblock\t" +
                      std::to_string(block) + "\nseed\t" + std::to_string(seed) + "\ntaxa";
  for (const std::string &name : bootstrap.Names)
    table += "\t" + name;
  table += "\ndistances";
  // Written with exact so that shards with equal distances still compare equal after reading.
  for (double d : lower)
    table += "\t" + exact(d);
  table += "\n";
  // trees[0] is replicate first + 1. Numbering over the whole run lets merge find gaps and repeats
  // between shards.
  for (std::size_t r = 0; r < trees.size(); ++r)
    table += "replicate\t" + std::to_string(first + r + 1) + "\t" + NewickText(trees[r]) + "\n";
  // "end" has to be the last line, as readTable refuses a table without it or with text after it.
  return writeResult(options, table + "end\n");
}
