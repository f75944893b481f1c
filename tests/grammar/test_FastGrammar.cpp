// SPDX-License-Identifier: MIT
#include "grammar/ComplexityReport.h"
#include "grammar/FastGrammar.h"
#include "grammar/GrammarCalc.h"

#include "support/RandomDna.h"
#include "support/Sanitized.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TSequence sequenceOf(const std::string &text) {
  TSequence sequence;
  sequence.LoadFromString(text);
  return sequence;
}

// Integer symbols over a wider alphabet than bytes have: mostly the first
// three, so that pairs repeat, and every fifth any of them.
TSequence wideSequenceOf(std::mt19937_64 &random, std::uint16_t alphabet, std::uint32_t length) {
  TSequence sequence;
  sequence.Counts.assign(alphabet, 0);
  for (std::uint32_t i = 0; i < length; ++i) {
    const auto s = static_cast<std::uint16_t>(i % 5 == 0 ? random() % alphabet : random() % 3);
    sequence.Symbols.push_back(s);
    ++sequence.Counts[s];
  }
  sequence.Alphabet.assign(alphabet, 0);
  sequence.AlphabetSize = alphabet;
  sequence.Count = static_cast<std::uint32_t>(sequence.Symbols.size());
  return sequence;
}

std::string printable(const std::string &text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      out += code;
    }
  }
  return out;
}

// The first difference between the two engines' results, empty when none.
std::string difference(const TGrammar &reference, const TFastGrammar &fast) {
  if (reference.Succeeded() != fast.Succeeded())
    return "success differs";
  if (!reference.Succeeded())
    return {};
  if (reference.RuleCount() != fast.RuleCount())
    return "rule count " + std::to_string(reference.RuleCount()) + " vs " + std::to_string(fast.RuleCount());
  for (TSymbol r = 0; r < reference.RuleCount(); ++r) {
    const TRecRule &rule = reference.Rules()[r];
    std::span<const TSymbol> symbols = fast.RuleSymbols(r);
    if (!std::equal(rule.Symbols.begin(), rule.Symbols.end(), symbols.begin(), symbols.end()))
      return "rule " + std::to_string(r) + ": " + reference.RuleText(r) + " vs " + fast.RuleText(r);
    if (rule.Frequency != fast.RuleFrequency(r))
      return "frequency of rule " + std::to_string(r);
  }
  if (reference.LiveLength() != fast.LiveLength() || reference.WorkingList() != fast.WorkingList())
    return "working list " + reference.GetGrammarSequence() + " vs " + fast.GetGrammarSequence();
  if (reference.GetK() != fast.GetK())
    return "K " + std::to_string(reference.GetK()) + " vs " + std::to_string(fast.GetK());
  if (reference.StepCount() != fast.StepCount())
    return "steps " + std::to_string(reference.StepCount()) + " vs " + std::to_string(fast.StepCount());
  return {};
}

// Byte strings of the kinds that stress the subtle rules: random over 1 to
// 256 symbols, periodic, runs of equal symbols, near-repeats, text lines.
class TCorpus {
public:
  explicit TCorpus(std::uint64_t seed) : FRandom(seed) {}

  std::string Next() {
    std::size_t length = pickLength();
    switch (below(5)) {
    case 0: return randomText(length, 1 + below(below(4) == 0 ? 256 : 6));
    case 1: return periodic(length);
    case 2: return runs(length);
    case 3: return nearRepeats(length);
    default: return lines(length);
    }
  }

private:
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(FRandom); }

  // Mostly short, now and then up to a few thousand.
  std::size_t pickLength() {
    std::size_t kind = below(1000);
    if (kind < 900)
      return 2 + below(40);
    if (kind < 995)
      return 2 + below(400);
    return 2 + below(3000);
  }

  char symbol(std::size_t alphabet) { return static_cast<char>((below(alphabet) * 37 + 11) % 256); }

  std::string randomText(std::size_t length, std::size_t alphabet) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
      text += symbol(alphabet);
    return text;
  }

  std::string periodic(std::size_t length) {
    std::string period = randomText(1 + below(7), 1 + below(5));
    std::string text;
    while (text.size() < length)
      text += period;
    text.resize(length);
    return text;
  }

  std::string runs(std::size_t length) {
    std::size_t alphabet = 1 + below(4);
    std::string text;
    while (text.size() < length)
      text.append(1 + below(below(3) == 0 ? 12 : 5), symbol(alphabet));
    text.resize(length);
    return text;
  }

  std::string nearRepeats(std::size_t length) {
    std::size_t alphabet = 2 + below(20);
    std::string block = randomText(std::max<std::size_t>(1, length / (2 + below(3))), alphabet);
    std::string text;
    while (text.size() < length) {
      std::string copy = block;
      for (std::size_t k = below(3); k > 0; --k)
        copy[below(copy.size())] = symbol(alphabet);
      text += copy;
      if (below(2) == 0)
        text += randomText(below(4), alphabet);
    }
    text.resize(length);
    return text;
  }

  std::string lines(std::size_t length) {
    static const char *words[] = {"the", "a",  "sequence", "of",   "symbols",
                                  "is",  "an", "ab",       "abab", "grammar"};
    std::string text;
    while (text.size() < length) {
      text += words[below(10)];
      text += below(4) == 0 ? "\r\n" : " ";
    }
    text.resize(length);
    return text;
  }

  std::mt19937_64 FRandom;
};

// The rules made, "number=right-hand side,frequency", and the final list.
std::string grammarOf(const TFastGrammar &grammar) {
  std::string text;
  for (TSymbol r = grammar.GetTerminalCount(); r < grammar.RuleCount(); ++r) {
    text += std::to_string(r) + "=";
    for (TSymbol s : grammar.RuleSymbols(r))
      text += grammar.SymbolText(s);
    text += "," + std::to_string(grammar.RuleFrequency(r)) + " ";
  }
  return text + "| " + grammar.GetGrammarSequence();
}

TEST(FastGrammar, MeasuresTheKnownCases) {
  struct TCase {
    const char *input, *grammar;
    std::uint64_t K;
  } cases[] = {
      {"ab", "| ab", 2},
      {"aaaaaa", "1=aa,3 | [1][1]aa", 6},
      {"abababab", "2=ab,4 | [2][2][2]ab", 6},
      {"abcabcabc", "3=ab,3 4=[3]c,3 | [4][4][3]c", 8},
      {"abcdabcd", "4=abcd,2 | [4][4]", 6},
      {"xabcdyabcdz", "7=abcd,2 | x[7]y[7]z", 9},
      {"ACGTTGCAACGTTGCA", "4=ACGTTGCA,2 | [4][4]", 10},
      {"mississippi_mississippi", "5=is,4 6=[5]s,4 7=m[6][6]ippi,2 | [7]_[7]", 14},
      // A second occurrence at the last two nodes is never found.
      {"abab", "| abab", 4},
      // Growth stops where the second occurrence starts.
      {"ababa", "| ababa", 5},
      {"abcabca", "3=abc,2 | [3][3]a", 6},
  };
  TFastGrammar grammar;
  for (const TCase &c : cases) {
    std::uint64_t K = 0;
    ASSERT_TRUE(grammar.Run(sequenceOf(c.input), K)) << c.input;
    EXPECT_EQ(grammarOf(grammar), c.grammar) << c.input;
    EXPECT_EQ(K, c.K) << c.input;
  }
  for (const char *tooShort : {"", "a"}) {
    std::uint64_t K = 77;
    EXPECT_FALSE(grammar.Run(sequenceOf(tooShort), K));
    EXPECT_EQ(K, 77u);
    EXPECT_FALSE(grammar.Succeeded());
  }
}

// The first of the next `texts` texts of the corpus on which `fast` and the
// reference engine differ, with the difference; empty when none does.
std::string firstDifference(TFastGrammar &fast, TCorpus &corpus, int texts) {
  TGrammar reference;
  for (int i = 0; i < texts; ++i) {
    const std::string text = corpus.Next();
    reference.Run(sequenceOf(text));
    fast.Run(sequenceOf(text));
    const std::string diff = difference(reference, fast);
    if (!diff.empty())
      return "\"" + printable(text) + "\": " + diff;
  }
  return "";
}

TEST(FastGrammar, AgreesWithTheReferenceOnGeneratedInputs) {
  // A longer run: QUORVANT_DIFFERENTIAL_INPUTS and QUORVANT_DIFFERENTIAL_SEED.
  const char *inputs = std::getenv("QUORVANT_DIFFERENTIAL_INPUTS");
  const char *seed = std::getenv("QUORVANT_DIFFERENTIAL_SEED");
  const long count = inputs ? std::atol(inputs) : 100000;
  TCorpus corpus(seed ? std::strtoull(seed, nullptr, 10) : 20261222);
  TGrammar reference;
  TFastGrammar fast;
  int failures = 0;
  for (long i = 0; i < count && failures < 5; ++i) {
    std::string text = corpus.Next();
    TSequence sequence = sequenceOf(text);
    reference.Run(sequence);
    fast.Run(sequence);
    std::string diff = difference(reference, fast);
    if (!diff.empty()) {
      ++failures;
      ADD_FAILURE() << "input " << i << " \"" << printable(text) << "\": " << diff;
    }
  }
}

// The report section reads the same from either engine, but for the time.
TEST(FastGrammar, ReportsLikeTheReference) {
  TComplexityReportOptions options;
  options.DateText = "today";
  options.RuleFrequency = true;
  auto withoutTime = [](std::string text) {
    std::size_t at = text.find("Time needed: ");
    return text.erase(at, text.find("\r\n", at) - at);
  };
  for (const char *text :
       {"mississippi_mississippi", "ab\r\nab\r\nab\r\nxyz\r\n", "aaaaaaaaaaaaaaaaaaaaaaaaa"}) {
    TSequence sequence = sequenceOf(text);
    TGrammar reference;
    TFastGrammar fast;
    ASSERT_TRUE(reference.Run(sequence) && fast.Run(sequence));
    EXPECT_EQ(withoutTime(ComplexityReportSection(fast, sequence, "f.txt", options)),
              withoutTime(ComplexityReportSection(reference, sequence, "f.txt", options)));
    EXPECT_EQ(ComplexityGridRow(fast, sequence, "f.txt", ".")[3], std::to_string(reference.GetK()));
  }
}

// Engines share nothing: runs at once on several threads give the results of
// runs one after the other.
TEST(FastGrammar, RunsOnSeveralThreadsAtOnce) {
  TCorpus corpus(7);
  std::vector<TSequence> sequences;
  for (int i = 0; i < 200; ++i)
    sequences.push_back(sequenceOf(corpus.Next() + corpus.Next()));
  std::vector<std::string> alone(sequences.size()), together(sequences.size());
  TFastGrammar grammar;
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    grammar.Run(sequences[i]);
    alone[i] = grammarOf(grammar);
  }
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      TFastGrammar own;
      for (std::size_t i = t; i < sequences.size(); i += 4) {
        own.Run(sequences[i]);
        together[i] = grammarOf(own);
      }
    });
  for (std::thread &thread : threads)
    thread.join();
  EXPECT_EQ(together, alone);
}

// Out of memory, each engine returns the failure instead of telling anyone,
// and its next run starts without it. Run in a child under an address-space
// limit a little above what the process has, so the sequence fits and its
// grammar does not.
TEST(EngineFailure, OutOfMemoryIsReturnedAndClearedByTheNextRun) {
  if (Sanitized)
    GTEST_SKIP() << "the address sanitizer reserves more than the limit";
  using TRun = std::function<TOutcome(const TSequence &, bool &)>;
  const struct {
    const char *Engine;
    TRun Run;
  } cases[] = {
      {"fast",
       [](const TSequence &sequence, bool &second) {
         TFastGrammar grammar;
         const bool ran = grammar.Run(sequence);
         const TOutcome failed = grammar.Failure;
         second = grammar.Run(sequenceOf("abab")) && !grammar.Failure;
         return ran ? FailureOf(0, "ran") : failed;
       }},
      {"reference",
       [](const TSequence &sequence, bool &second) {
         TGrammar grammar;
         const bool ran = grammar.Run(sequence);
         const TOutcome failed = grammar.Failure;
         second = grammar.Run(sequenceOf("abab")) && !grammar.Failure;
         return ran ? FailureOf(0, "ran") : failed;
       }},
  };
  constexpr std::uint32_t Length = 40000000;
  for (const auto &c : cases) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::ifstream status("/proc/self/status");
      long kilobytes = 0;
      for (std::string key; status >> key;)
        if (key == "VmSize:" && status >> kilobytes)
          break;
      const rlim_t bytes = (rlim_t(kilobytes) << 10) + (rlim_t(200) << 20);
      rlimit limit{bytes, bytes};
      if (kilobytes == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
        ::_exit(10);
      // Random over 200 symbols: no pair is frequent enough to shrink the
      // list before the node table is needed.
      std::string letters;
      for (int k = 0; k < 200; ++k)
        letters += static_cast<char>(40 + k);
      TSequence sequence = sequenceOf(letters);
      std::mt19937 random(1);
      sequence.Symbols.resize(Length);
      for (std::uint32_t i = 0; i < Length; ++i)
        sequence.Symbols.Set(i, static_cast<std::uint16_t>(random() % 200));
      sequence.Count = Length;
      bool second = false;
      const TOutcome failed = c.Run(sequence, second);
      const bool told = failed && failed->Error == ENOMEM &&
                        failed->Message == "Not enough memory to build the grammar of 40000000 symbols";
      ::_exit(!told ? 11 : !second ? 12 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << c.Engine << ": the run ended the process, signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << c.Engine << ": 10 limit not set, 11 not the failure, 12 the next run kept it or failed";
  }
}

// A sequence handed over gives its symbols up and keeps the rest.
TEST(FastGrammar, ASequenceHandedOverGivesTheSameGrammar) {
  TFastGrammar kept;
  ASSERT_TRUE(kept.Run(sequenceOf("mississippi_mississippi")));
  TSequence sequence = sequenceOf("mississippi_mississippi");
  TFastGrammar handed;
  std::uint64_t K = 0;
  ASSERT_TRUE(handed.Run(std::move(sequence), K));
  EXPECT_EQ(grammarOf(handed), grammarOf(kept));
  EXPECT_EQ(K, kept.GetK());
  EXPECT_TRUE(sequence.Symbols.empty());
  EXPECT_EQ(sequence.Count, 23u);
  EXPECT_EQ(sequence.GetAlphabet(), "misp_");
}

// Integer input (the Python package's) may have more than 256 symbols.
TEST(FastGrammar, AgreesWithTheReferenceOnAlphabetsWiderThanAByte) {
  std::mt19937_64 random(11);
  TGrammar reference;
  TFastGrammar fast;
  for (std::uint16_t alphabet : {257, 300, 5000}) {
    const TSequence sequence = wideSequenceOf(random, alphabet, 4000);
    reference.Run(sequence);
    fast.Run(sequence);
    EXPECT_EQ(difference(reference, fast), "") << alphabet;
  }
}

// Node slots start with 24-bit links and widen when the records outgrow
// them: wherever that happens in a run, the grammar stays the same.
TEST(FastGrammar, WidensItsNodeSlotsWithoutChangingTheGrammar) {
  TCorpus corpus(20261224);
  TFastGrammar fast;
  for (std::uint32_t limit : {0u, 1u, 3u, 40u}) {
    fast.SetNarrowRecordLimit(limit);
    ASSERT_EQ(firstDifference(fast, corpus, 2000), "") << "limit " << limit;
  }
  std::mt19937_64 random(7);
  std::string dna(50000, 'A');
  for (char &c : dna)
    c = "ACGT"[random() & 3];
  TFastGrammar narrow;
  ASSERT_TRUE(narrow.Run(sequenceOf(dna)));
  for (std::uint32_t limit : {100u, 5000u}) {
    TFastGrammar widened;
    widened.SetNarrowRecordLimit(limit);
    ASSERT_TRUE(widened.Run(sequenceOf(dna)));
    EXPECT_EQ(grammarOf(widened), grammarOf(narrow)) << limit;
    EXPECT_EQ(widened.GetK(), narrow.GetK()) << limit;
  }
}

// Tables beyond the cache take other ways (the stale entries of a pair
// dropped a chunk of its array at a time before the rewrites, the next pairs
// fetched ahead, the new occurrences noted as they are made, the arrays
// filled a chunk at a time grouped by record): the grammar stays the same.
TEST(FastGrammar, DeepTablesGiveTheSameGrammar) {
  TCorpus corpus(20261225);
  TFastGrammar deep;
  deep.SetDeepTableBytes(0);
  deep.SetDirectPlacementBytes(0);
  ASSERT_EQ(firstDifference(deep, corpus, 2000), "");
  const std::string dna = RandomDna(200000, 9);
  TFastGrammar near;
  ASSERT_TRUE(near.Run(sequenceOf(dna)));
  ASSERT_TRUE(deep.Run(sequenceOf(dna)));
  EXPECT_EQ(grammarOf(deep), grammarOf(near));
  EXPECT_EQ(deep.GetK(), near.GetK());
  // A wide alphabet skips the scan phase, so that the first pairs have
  // arrays of thousands of entries, many of them stale by their turn.
  std::mt19937_64 random(12);
  const TSequence wide = wideSequenceOf(random, 300, 60000);
  ASSERT_TRUE(near.Run(wide));
  ASSERT_TRUE(deep.Run(wide));
  EXPECT_EQ(grammarOf(deep), grammarOf(near));
  EXPECT_EQ(deep.GetK(), near.GetK());
}

// The stop flag ends a run in either phase, the object runs again once it is
// cleared, and an unset flag changes nothing.
TEST(FastGrammar, StopsARunWhenItsFlagIsSet) {
  std::mt19937 random(5);
  std::string text;
  for (int i = 0; i < 200000; ++i)
    text += "ACGT"[random() % 4];
  const TSequence sequence = sequenceOf(text);
  TFastGrammar plain;
  ASSERT_TRUE(plain.Run(sequence));

  // Sets the flag when the run reaches the panel text `at`.
  struct TStopAt : TProgress {
    std::atomic<bool> *stop;
    std::string at;
    void Status(int panel, const std::string &text) override {
      if (panel == 1 && text == at)
        *stop = true;
    }
  };
  std::atomic<bool> stop{false};
  TFastGrammar grammar;
  grammar.SetStop(&stop);
  for (const char *at : {"Looking for pairs...", "Looking for large sub-sequences..."}) {
    TStopAt progress;
    progress.stop = &stop;
    progress.at = at;
    grammar.SetProgress(&progress);
    EXPECT_FALSE(grammar.Run(sequence)) << at;
    EXPECT_TRUE(grammar.Stopped()) << at;
    EXPECT_FALSE(grammar.Succeeded()) << at;
    grammar.SetProgress(nullptr);
    stop = false;
    ASSERT_TRUE(grammar.Run(sequence)) << at;
    EXPECT_FALSE(grammar.Stopped()) << at;
    EXPECT_EQ(grammar.GetK(), plain.GetK()) << at;
  }
}

} // namespace
