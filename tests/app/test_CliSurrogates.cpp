// SPDX-License-Identifier: MIT
#include "CliRun.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// The cells of the first row after the header.
std::vector<std::string> firstRow(const std::string &out) {
  // Empty cells between tabs are kept, so a column keeps its index even when z is blank: p is cell
  // 10 and preserve cell 11. Output that holds the header alone gives no cells.
  std::istringstream lines(out.substr(out.find('\n') + 1));
  std::string line, cell;
  std::getline(lines, line);
  std::vector<std::string> cells;
  std::istringstream cellStream(line);
  while (std::getline(cellStream, cell, '\t'))
    cells.push_back(cell);
  return cells;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty text.
std::string readFile(const std::string &name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CliSurrogates, SeedMakesARunReproducible) {
  TTempDir dir;
  std::string text;
  // Squares modulo 4 are only 0 or 1, so i / 5 is added to shift the letters every five symbols
  // and bring in the other two. The text starts ACACAGCGCG.
  for (int i = 0; i < 60; ++i)
    text += "ACGT"[(i * i + i / 5) % 4];
  const std::string file = dir.Write("s", text);
  const TCliResult first = RunCli("surrogates", {"--seed", "42", "--count", "5", file});
  const TCliResult again = RunCli("surrogates", {"--seed", "42", "--count", "5", file});
  const TCliResult other = RunCli("surrogates", {"--seed", "43", "--count", "5", file});
  EXPECT_EQ(first.Status, 0) << first.Err;
  EXPECT_EQ(first.Out.substr(0, first.Out.find('\n') + 1),
            "name\tR\tCm\tC\tH\tlength\talphabet\tpath\tsd\tz\tp\tpreserve\n");
  EXPECT_EQ(first.Out, again.Out);
  // Guards against a seed that is accepted but has no effect, which the equality above would not
  // notice.
  EXPECT_NE(first.Out, other.Out);
}

TEST(CliSurrogates, RowsAndFailures) {
  TTempDir dir;
  const std::string same = dir.Write("same", "bbbb"), one = dir.Write("one", "b");
  // Two of the three inputs fail. The status becomes 1, yet the row of the good one is still
  // written.
  const TCliResult run = RunCli("surrogates", {"--count", "3", same, one, dir.File("gone")});
  EXPECT_EQ(run.Status, 1);
  // One repeated symbol: every surrogate is the sequence itself, so no spread,
  // no z and p = 1. One symbol: no row.
  EXPECT_EQ(run.Out,
            "name\tR\tCm\tC\tH\tlength\talphabet\tpath\tsd\tz\tp\tpreserve\nsame\t0\t3\t3\t0\t4\t1\t" + same +
                "\t0\t\t1\tsymbols\n");
  // Both ends of the range of --count are tried, 0 and 1001, then values that are no valid number,
  // an unknown choice and a call without a file. Each is refused as a usage error.
  for (const std::vector<std::string> &args :
       std::vector<std::vector<std::string>>{{"--count", "0", same},
                                             {"--count", "1001", same},
                                             {"--count", "x", same},
                                             {"--seed", "-1", same},
                                             {"--preserve", "quads", same},
                                             {}})
    EXPECT_EQ(RunCli("surrogates", args).Status, 2);
}

TEST(CliSurrogates, EveryPreserveChoiceRepeatsWithItsSeedOnAnyThreadCount) {
  TTempDir dir;
  std::string text;
  for (int i = 0; i < 300; ++i)
    text += "ACGT"[(i * i + i / 7) % 4];
  const std::string file = dir.Write("s", text);
  for (const char *preserve : {"symbols", "frequencies", "pairs", "triples"}) {
    SCOPED_TRACE(preserve);
    const TCliResult one =
        RunCli("surrogates", {"--seed", "5", "--count", "8", "--threads", "1", "--preserve", preserve, file});
    const TCliResult many =
        RunCli("surrogates", {"--seed", "5", "--count", "8", "--threads", "4", "--preserve", preserve, file});
    ASSERT_EQ(one.Status, 0) << one.Err;
    EXPECT_EQ(one.Out, many.Out);
    // The last column names the null model used, which shows that the option was not silently
    // replaced by the default.
    EXPECT_EQ(firstRow(one.Out).back(), preserve);
    const TCliResult json =
        RunCli("surrogates", {"--seed", "5", "--count", "2", "--json", "--preserve", preserve, file});
    EXPECT_NE(json.Out.find(std::string("\"preserve\":\"") + preserve + "\""), std::string::npos) << json.Out;
  }
}

// An i.i.d. sequence with 85 % A has no structure: only the uniform null
// model makes it look compressible.
TEST(CliSurrogates, FrequenciesKeepABiasedRandomSequenceInsignificant) {
  TTempDir dir;
  std::mt19937 generator(11);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    // The cut points give A a share of 0.85 and the other three letters 0.05 each.
    const double u = uniform(generator);
    text += u < 0.85 ? 'A' : u < 0.9 ? 'C' : u < 0.95 ? 'G' : 'T';
  }
  const std::string file = dir.Write("biased", text);
  auto p = [&](const char *preserve) {
    const TCliResult run =
        RunCli("surrogates", {"--seed", "1", "--count", "19", "--preserve", preserve, file});
    EXPECT_EQ(run.Status, 0) << run.Err;
    return std::stod(firstRow(run.Out).at(10));
  };
  // With 19 surrogates p is (1 + k) / 20, where k counts the surrogates at least as extreme as the
  // sequence. No such surrogate gives 1 / 20 = 0.05, the smallest value possible.
  EXPECT_DOUBLE_EQ(p("symbols"), 0.05);
  // Above 0.1 means that k is at least 2, as k = 1 gives exactly 2 / 20.
  EXPECT_GT(p("frequencies"), 0.1);
}

TEST(CliSurrogates, SequencesTooShortForTheChoiceAreNamed) {
  TTempDir dir;
  const std::string two = dir.Write("two", "AB"), three = dir.Write("three", "ABA");
  const TCliResult pairs = RunCli("surrogates", {"--count", "2", "--preserve", "pairs", two, three});
  EXPECT_EQ(pairs.Status, 1);
  EXPECT_NE(
      pairs.Err.find("two: 2 symbols are too few for \"Pairs and Symbols\" surrogates (at least 3 needed)"),
      std::string::npos)
      << pairs.Err;
  // The failed input leaves no row, so the first row belongs to the second file, whose three
  // symbols are just enough for pairs.
  EXPECT_EQ(firstRow(pairs.Out).at(0), "three");
  // The same three symbols are too few for triples.
  const TCliResult triples = RunCli("surrogates", {"--count", "2", "--preserve", "triples", three});
  EXPECT_EQ(triples.Status, 1);
  EXPECT_EQ(triples.Out.find('\n'), triples.Out.size() - 1); // the header alone
}

TEST(CliSurrogates, WriteKeepsEverySurrogateAndNeverAnInput) {
  TTempDir dir;
  const std::string source = dir.Write("seq.txt", "ABBABAABBBAABABBBA");
  // The second input bears the very name that the second surrogate of seq.txt would get, so
  // writing it would destroy an input.
  const std::string occupied = dir.Write("seq_S2.txt", "keep me");
  const TCliResult run = RunCli("surrogates", {"--seed", "3", "--count", "3", "--preserve", "frequencies",
                                               "--write", dir.File(""), source, occupied});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("seq_S2.txt"), std::string::npos) << run.Err;
  EXPECT_EQ(readFile(occupied), "keep me");
  // The other two surrogates are written in spite of the refusal. With frequencies preserved a
  // surrogate is a rearrangement of its sequence, so the sorted letters must be equal. The reading
  // helper gives empty text for an absent file, which would fail here too.
  for (const char *name : {"seq_S1.txt", "seq_S3.txt"}) {
    std::string surrogate = readFile(dir.File(name)), original = readFile(source);
    std::sort(surrogate.begin(), surrogate.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(surrogate, original) << name;
  }

  TTempDir out;
  // Record names become file names. The blank in "first one" stays, while the slash in "a/b" turns
  // into "_" because it would otherwise name a folder.
  const std::string records = dir.Write("r.fa", ">first one\nACGTACGTTG\n>a/b\nTTGACCAGT\n");
  const TCliResult split =
      RunCli("surrogates", {"--count", "1", "--split-records", "--write", out.File(""), records});
  EXPECT_EQ(split.Status, 0) << split.Err;
  EXPECT_TRUE(std::filesystem::exists(out.File("first one_S1.txt")));
  EXPECT_TRUE(std::filesystem::exists(out.File("a_b_S1.txt")));
  EXPECT_EQ(RunCli("surrogates", {"--write", dir.File("gone"), source}).Status, 1);

  // Two inputs of one name would write over each other's texts: refused
  // before anything is written.
  const std::string other = dir.Write("seq.fa", "ACGTTGCAACGT");
  // A fresh folder, so that finding it empty afterwards proves that nothing was written.
  TTempDir clash;
  const TCliResult both = RunCli("surrogates", {"--count", "1", "--write", clash.File(""), source, other});
  EXPECT_EQ(both.Status, 2);
  EXPECT_NE(both.Err.find(source), std::string::npos) << both.Err;
  EXPECT_NE(both.Err.find(other), std::string::npos) << both.Err;
  EXPECT_TRUE(std::filesystem::is_empty(clash.File("")));
}

} // namespace
