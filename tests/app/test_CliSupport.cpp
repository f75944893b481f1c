// SPDX-License-Identifier: MIT
#include "CliRun.h"

#include "matrix/TreeGroups.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

// The generator comes by reference, so successive calls continue one stream and give different
// texts. The standard fixes the output of mt19937, and taking it modulo 4 avoids the library's
// distributions, whose results may differ between implementations.
std::string randomText(std::mt19937 &generator, int length) {
  std::string text;
  for (int i = 0; i < length; ++i)
    text += "ACGT"[generator() % 4];
  return text;
}

// Three unrelated random ancestors, three copies of each with 5 % of the
// symbols replaced: f<family>c<copy>.
std::vector<std::string> families(const TTempDir &dir) {
  std::mt19937 generator(3);
  std::vector<std::string> files;
  for (int f = 0; f < 3; ++f) {
    const std::string ancestor = randomText(generator, 1500);
    for (int c = 0; c < 3; ++c) {
      std::string copy = ancestor;
      // The new symbol is drawn from all four letters and may equal the old one. Of 1500 symbols
      // about 75 are drawn anew and about 56 really change.
      for (char &symbol : copy)
        if (generator() % 20 == 0)
          symbol = "ACGT"[generator() % 4];
      files.push_back(dir.Write("f" + std::to_string(f) + "c" + std::to_string(c), copy));
    }
  }
  return files;
}

// Eight texts drawn independently, so no grouping of them has a basis in the data.
std::vector<std::string> unrelated(const TTempDir &dir) {
  std::mt19937 generator(8);
  std::vector<std::string> files;
  for (int i = 0; i < 8; ++i)
    files.push_back(dir.Write("r" + std::to_string(i), randomText(generator, 2000)));
  return files;
}

// The support of each inner node of the JSON tree, by its taxa ("a,b,c"
// sorted); for an unrooted tree also by the taxa of the other side.
std::map<std::string, double> supportByTaxa(const std::string &json, bool rooted) {
  // One pass suffices only because a node's children stand before it in the array: below[i] is
  // built from sets that are already filled. Element 0 is not read, and the child numbers are
  // positions in this same array.
  const QJsonArray nodes =
      QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["nodes"].toArray();
  std::vector<std::set<std::string>> below(nodes.size());
  std::set<std::string> all;
  std::map<std::string, double> support;
  // A std::set iterates in sorted order, so the same taxa give the same key however the tree
  // arranges them. Names must hold no comma, since the keys are split at commas again below.
  auto key = [](const std::set<std::string> &taxa) {
    std::string text;
    for (const std::string &taxon : taxa)
      text += (text.empty() ? "" : ",") + taxon;
    return text;
  };
  for (int i = 1; i < nodes.size(); ++i) {
    const QJsonObject node = nodes[i].toObject();
    if (node["kind"] == "taxon") {
      below[i] = {node["label"].toString().toStdString()};
      all.insert(node["label"].toString().toStdString());
      continue;
    }
    for (const char *child : {"child1", "child2"}) {
      const std::set<std::string> &part = below[node[child].toInt()];
      below[i].insert(part.begin(), part.end());
    }
    // The node's taxa are gathered before this test, because its parent needs them even if the
    // node has no support of its own.
    if (!node.contains("support"))
      continue;
    support[key(below[i])] = node["support"].toDouble();
  }
  // A branch of an unrooted tree splits the taxa in two, and the node may stand on either side of
  // it. Storing both sides lets a caller look up a family without knowing which one the tree used.
  // The loop runs over a copy because it inserts into the map.
  if (!rooted)
    for (const auto &[taxa, value] : std::map<std::string, double>(support)) {
      std::set<std::string> other = all;
      std::istringstream names(taxa);
      for (std::string name; std::getline(names, name, ',');)
        other.erase(name);
      support[key(other)] = value;
    }
  return support;
}

// The value written after each inner node of a Newick tree, its label or
// (`length`) its branch length, by the node's taxa ("a,b,c" sorted); for an
// unrooted tree by the side without the first of `names`.
std::map<std::string, double> valuesByTaxa(const std::string &newick, const std::vector<std::string> &names,
                                           bool rooted, bool length) {
  // A stack parser: `open` holds one set of taxa for each bracket not yet closed, and a closing
  // bracket hands its set on to the one around it. For the names a, b, c, d the unrooted tree
  // "((a,b)100,c,d);" gives the single entry "c,d" = 100, as the side with a is exchanged for the
  // other.
  std::map<std::string, double> values;
  std::vector<std::set<std::string>> open;
  std::set<std::string> all(names.begin(), names.end());
  auto key = [](const std::set<std::string> &taxa) {
    std::string text;
    for (const std::string &taxon : taxa)
      text += (text.empty() ? "" : ",") + taxon;
    return text;
  };
  std::size_t at = 0;
  // Reads up to the next delimiter and leaves `at` on it. The tree must end in ';' so that the
  // character looked at after a token lies within the text.
  auto token = [&] {
    const std::size_t end = newick.find_first_of("(),:;\n", at);
    std::string text = newick.substr(at, end - at);
    at = end;
    return text;
  };
  while (at < newick.size() && newick[at] != ';') {
    const char c = newick[at];
    if (c == '(') {
      open.emplace_back();
      ++at;
    } else if (c == ')') {
      ++at;
      const std::string label = token();
      std::string branch;
      if (newick[at] == ':') {
        ++at;
        branch = token();
      }
      std::set<std::string> taxa = open.back();
      open.pop_back();
      // The outermost group holds all taxa and separates nothing, so it is left without an entry
      // and ends the parse.
      if (open.empty())
        break;
      // The parent must get the taxa that really stand below this node, so this comes before the
      // set may be exchanged for its complement.
      open.back().insert(taxa.begin(), taxa.end());
      if (!rooted && taxa.count(names[0])) {
        std::set<std::string> other;
        for (const std::string &name : all)
          if (!taxa.count(name))
            other.insert(name);
        taxa = other;
      }
      const std::string &text = length ? branch : label;
      // The complement can shrink to a single taxon, which is no group. Nodes without a label or
      // length are skipped, as stod throws on empty text.
      if (taxa.size() >= 2 && !text.empty())
        values[key(taxa)] = std::stod(text);
    } else if (c == ',' || c == '\n') {
      ++at;
    } else {
      open.back().insert(token());
      if (newick[at] == ':') {
        ++at;
        token();
      }
    }
  }
  return values;
}

TEST(CliSupport, ClearlySeparatedFamiliesAreFullySupported) {
  TTempDir dir;
  const std::vector<std::string> files = families(dir);
  for (const char *method : {"upgma", "wpgma", "nj"}) {
    SCOPED_TRACE(method);
    std::vector<std::string> args{"--replicates", "20", "--seed", "1", "--method", method, "--json"};
    args.insert(args.end(), files.begin(), files.end());
    const TCliResult run = RunCli("support", args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Neighbor joining gives an unrooted tree, so its groups are looked up from either side; the
    // two averaging methods give rooted ones.
    const std::map<std::string, double> support = supportByTaxa(run.Out, std::string(method) != "nj");
    for (const char *family : {"f0c0,f0c1,f0c2", "f1c0,f1c1,f1c2", "f2c0,f2c1,f2c2"}) {
      ASSERT_TRUE(support.count(family)) << family << "\n" << run.Out;
      EXPECT_EQ(support.at(family), 100) << family;
    }
  }
}

TEST(CliSupport, UnrelatedSequencesGetLowSupport) {
  TTempDir dir;
  std::vector<std::string> args{"--replicates", "50", "--seed", "2", "--json"};
  for (const std::string &file : unrelated(dir))
    args.push_back(file);
  const TCliResult run = RunCli("support", args);
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::map<std::string, double> support = supportByTaxa(run.Out, true);
  ASSERT_EQ(support.size(), 6u); // eight taxa: seven inner nodes, the top without support
  double sum = 0;
  for (const auto &entry : support)
    sum += entry.second;
  // The mean is tested, not each group, because a single group may score high by chance.
  EXPECT_LT(sum / static_cast<double>(support.size()), 60);
}

TEST(CliSupport, SeedRepeatsOnAnyThreadCountAndShardsMergeToTheSame) {
  TTempDir dir;
  const std::vector<std::string> files = families(dir);
  for (const char *method : {"upgma", "nj"}) {
    SCOPED_TRACE(method);
    // Adds the settings that all runs of one method share, so two calls differ only in what is
    // passed in. The arguments are taken by value and the caller's list stays as it was.
    auto run = [&](std::vector<std::string> args) {
      for (const char *option : {"--replicates", "7", "--seed", "9", "--method"})
        args.push_back(option);
      args.push_back(method);
      args.insert(args.end(), files.begin(), files.end());
      return RunCli("support", args);
    };
    const TCliResult one = run({"--threads", "1"});
    ASSERT_EQ(one.Status, 0) << one.Err;
    EXPECT_EQ(run({}).Out, one.Out);
    // Makes sure that the compared trees carry support labels at all: ")100" is an inner node with
    // full support.
    EXPECT_NE(one.Out.find(")100"), std::string::npos) << one.Out;
    std::vector<std::string> shards;
    for (const char *shard : {"1/3", "2/3", "3/3"}) {
      // The method is part of the name because both rounds of the loop write to the same folder.
      const std::string name = dir.File(std::string("shard") + shard[0] + method);
      ASSERT_EQ(run({"--shard", shard, "-o", name}).Status, 0);
      shards.push_back(name);
    }
    // The merge gets neither sequences nor settings, so the tables must carry all that the tree is
    // made from.
    std::vector<std::string> mergeArgs{"--merge"};
    mergeArgs.insert(mergeArgs.end(), shards.begin(), shards.end());
    const TCliResult merged = RunCli("support", mergeArgs);
    ASSERT_EQ(merged.Status, 0) << merged.Err;
    EXPECT_EQ(merged.Out, one.Out);
    mergeArgs.insert(mergeArgs.begin(), "--consensus");
    EXPECT_EQ(RunCli("support", mergeArgs).Out, run({"--consensus"}).Out);
    // The run's own settings may be named again, others are refused.
    std::vector<std::string> named{"--merge", "--replicates", "7", "--seed", "9", "--method", method};
    named.insert(named.end(), shards.begin(), shards.end());
    EXPECT_EQ(RunCli("support", named).Out, one.Out);
    // Element 2 is the value of --replicates. It now contradicts the tables' 7, which is an error
    // in the data and gives status 1, not the 2 of a malformed command line.
    named[2] = "8";
    EXPECT_EQ(RunCli("support", named).Status, 1);
    // A missing or repeated shard is refused.
    EXPECT_EQ(RunCli("support", {"--merge", shards[0], shards[1]}).Status, 1);
    EXPECT_EQ(RunCli("support", {"--merge", shards[0], shards[1], shards[1], shards[2]}).Status, 1);
  }
}

TEST(CliSupport, UsageErrors) {
  TTempDir dir;
  const std::string file = dir.Write("a", "ACGTACGT");
  // Each case breaks one rule of the command line: no replicate count, a count of zero, an unknown
  // method, a zero block, a shard without a seed, no sequence file, and a merge combined with a
  // shard. The shard runs of the other tests do name a seed, which parts computed apart need in
  // order to belong to one run.
  for (const std::vector<std::string> &args :
       std::vector<std::vector<std::string>>{{file},
                                             {"--replicates", "0", file},
                                             {"--replicates", "5", "--method", "nearest", file},
                                             {"--replicates", "5", "--block", "0", file},
                                             {"--replicates", "5", "--shard", "1/2", file},
                                             {"--replicates", "5"},
                                             {"--merge", "--shard", "1/2", file}})
    EXPECT_EQ(RunCli("support", args).Status, 2) << args.size();
  // The command line is valid and only the file is absent, hence status 1.
  EXPECT_EQ(RunCli("support", {"--replicates", "2", dir.File("gone")}).Status, 1);
}

// PHYLIP's consense, given the same replicate trees, finds the same
// majority-rule groups.
TEST(CliSupport, ConsensusAgreesWithPhylipConsense) {
  if (std::system("command -v phylip > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "PHYLIP is not installed";
  TTempDir dir;
  const std::vector<std::string> files = families(dir);
  // Taxa are called by their file names without the folder. The order matters too: valuesByTaxa
  // turns the groups of an unrooted tree away from names[0].
  std::vector<std::string> names;
  for (const std::string &file : files)
    names.push_back(std::filesystem::path(file).filename().string());
  for (const char *method : {"upgma", "nj"}) {
    SCOPED_TRACE(method);
    const bool rooted = std::string(method) != "nj";
    std::vector<std::string> args{"--replicates", "20", "--seed", "4", "--method", method};
    args.insert(args.end(), files.begin(), files.end());
    // Copied before --consensus is added, so both runs have the same seed and settings. Shard 1/1
    // is the whole computation written as a table, and that table lists the replicate trees which
    // the consensus was made from.
    std::vector<std::string> shardArgs = args;
    shardArgs.insert(shardArgs.begin(), {"--shard", "1/1"});
    args.insert(args.begin(), "--consensus");
    const TCliResult ours = RunCli("support", args), table = RunCli("support", shardArgs);
    ASSERT_EQ(ours.Status, 0) << ours.Err;
    std::string trees;
    // The tree is the last column of each line that starts with "replicate"; consense gets one
    // tree per line.
    std::istringstream lines(table.Out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("replicate\t", 0) == 0)
        trees += line.substr(line.rfind('\t') + 1) + "\n";
    // consense reads intree from the current folder and writes its results there. If result files
    // were there already it would ask what to do with them, and the prepared answers would go to
    // the wrong questions; so each method has a folder of its own.
    const std::string work = dir.File(std::string("consense-") + method);
    std::filesystem::create_directory(work);
    dir.Write(std::string("consense-") + method + "/intree", trees);
    // Answers to consense's menu. Each C moves the consensus type on by one, from extended
    // majority rule over strict to plain majority rule; R has the trees treated as rooted and Y
    // starts the run. The doubled backslashes leave \n for the shell's printf to turn into line
    // ends.
    const std::string answers = rooted ? "C\\nC\\nR\\nY\\n" : "C\\nC\\nY\\n";
    ASSERT_EQ(std::system(("cd " + ShellQuoted(work) + " && printf '" + answers +
                           "' | phylip consense > /dev/null 2>&1")
                              .c_str()),
              0);
    const std::string theirs = TTempDir::Read(work + "/outtree");
    // consense writes each group's count of trees as its branch length, ours
    // the percent as its label.
    auto groupsOf = [&](const std::string &newick) {
      std::vector<std::string> groups;
      std::string error;
      EXPECT_TRUE(TTreeGroups::NewickGroups(newick, names, rooted, groups, error)) << error << ": " << newick;
      return std::set<std::string>(groups.begin(), groups.end());
    };
    // consense breaks long trees over several lines; joined, a break cannot split a name or
    // number.
    std::string flat;
    for (char c : theirs)
      if (c != '\n')
        flat += c;
    const std::set<std::string> groups = groupsOf(ours.Out);
    EXPECT_EQ(groups, groupsOf(flat)) << ours.Out << flat;
    EXPECT_FALSE(groups.empty());
    std::map<std::string, double> percents = valuesByTaxa(ours.Out, names, rooted, false);
    // Turns percent into a number of trees: 95 becomes 95 * 20 / 100 = 19. With 20 replicates each
    // percent is a multiple of 5, so the results are whole and can be compared exactly.
    for (auto &entry : percents)
      entry.second = entry.second * 20 / 100;
    std::map<std::string, double> counts = valuesByTaxa(flat, names, rooted, true);
    // consense gives the top's children of an unrooted tree, and the groups
    // every tree holds, a count too; ours leaves them out.
    for (auto place = counts.begin(); place != counts.end();)
      place = percents.count(place->first) ? std::next(place) : counts.erase(place);
    EXPECT_EQ(percents, counts) << ours.Out << flat;
    // Each group of our tree must have a label; otherwise the comparison above could pass on part
    // of them.
    EXPECT_EQ(percents.size(), groups.size());
  }
}

// Biopython's Newick reader takes our support labels as the confidence of
// each clade.
TEST(CliSupport, BiopythonReadsTheSupportValues) {
  if (std::system("/usr/bin/python3 -c 'import Bio.Phylo' > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "Biopython is not installed";
  TTempDir dir;
  const std::vector<std::string> files = families(dir);
  std::vector<std::string> args{"--replicates", "10", "--seed", "5"};
  args.insert(args.end(), files.begin(), files.end());
  const TCliResult newick = RunCli("support", args);
  // The same seed and files give the same tree in both formats. The default method's tree is read
  // as rooted.
  args.push_back("--json");
  const std::map<std::string, double> ours = supportByTaxa(RunCli("support", args).Out, true);
  const std::string treeFile = dir.Write("tree.nwk", newick.Out);
  // Prints one line per labelled inner clade, its sorted taxa joined by commas and then the value,
  // which are the same keys that supportByTaxa builds. The top has no label, so its confidence is
  // None and it is passed over.
  const std::string script =
      dir.Write("read.py", "import sys\nfrom Bio import Phylo\ntree = Phylo.read(sys.argv[1], 'newick')\n"
                           "for clade in tree.find_clades(terminal=False):\n"
                           "    if clade.confidence is not None:\n"
                           "        names = sorted(t.name for t in clade.get_terminals())\n"
                           "        print(','.join(names) + '\\t' + repr(float(clade.confidence)))\n");
  const std::string out = dir.File("read.out");
  ASSERT_EQ(std::system(("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(treeFile) + " > " +
                         ShellQuoted(out))
                            .c_str()),
            0);
  std::map<std::string, double> theirs;
  std::istringstream lines(TTempDir::Read(out));
  for (std::string line; std::getline(lines, line);)
    theirs[line.substr(0, line.find('\t'))] = std::stod(line.substr(line.find('\t') + 1));
  EXPECT_EQ(theirs, ours);
  // Nine taxa make eight inner nodes, and the top has no support. The count also rules out that
  // two empty maps were found equal.
  EXPECT_EQ(ours.size(), 7u);
}

} // namespace
