// SPDX-License-Identifier: MIT
#include "grammar/GrammarCalc.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

namespace {

// Checks the grammar engine both through whole runs, judged by rules, working list and K, and
// through single phases. A phase test must load the sequence, add one rule per terminal and count
// the pairs before it searches for candidates. Helpers flatten rules, pairs and candidates to
// short strings so that a case table can state a whole result. The later tests cover report texts,
// progress and steps, the way back from random grammars to their input, and numbers that need more
// than 16 bits.
TSequence sequenceOf(const std::string &text) {
  TSequence sequence;
  sequence.LoadFromString(text);
  return sequence;
}

// The rules made by the compression, "number=right-hand side,frequency".
std::vector<std::string> madeRules(const TGrammar &grammar) {
  std::vector<std::string> rules;
  // Rules below GetTerminalCount stand for the terminals themselves; with three letters the first
  // rule made is number 3.
  for (TSymbol r = grammar.GetTerminalCount(); r < grammar.RuleCount(); ++r) {
    std::string rhs;
    for (TSymbol s : grammar.Rules()[r].Symbols)
      rhs += grammar.SymbolText(s);
    rules.push_back(std::to_string(r) + "=" + rhs + "," + std::to_string(grammar.Rules()[r].Frequency));
  }
  return rules;
}

// The pair table, "pair:count" in table order.
std::vector<std::string> pairTable(const TGrammar &grammar) {
  std::vector<std::string> pairs;
  for (const TRecPair &pair : grammar.Pairs())
    pairs.push_back(grammar.SymbolText(pair.First) + grammar.SymbolText(pair.Second) + ":" +
                    std::to_string(pair.Occurrences));
  return pairs;
}

// The candidates, "symbols@first,second".
std::vector<std::string> candidateTable(const TGrammar &grammar) {
  // Positions are zero-based node indexes: in xabcdyabcdz, abcd is listed as "abcd@1,6".
  std::vector<std::string> candidates;
  for (const TRecSubSequence &candidate : grammar.Subsequences()) {
    std::string text;
    for (TSymbol s : candidate.Symbols)
      text += grammar.SymbolText(s);
    candidates.push_back(text + "@" + std::to_string(candidate.Position1) + "," +
                         std::to_string(candidate.Position2));
  }
  return candidates;
}

// The state of a run up to the first search for candidates.
void loadAndCount(TGrammar &grammar, const std::string &text) {
  // On failure ASSERT_TRUE returns from the enclosing function without a value, so this helper has
  // to return void.
  ASSERT_TRUE(grammar.LoadSequence(sequenceOf(text)));
  // Symbol k must get rule number k, so the terminal rules go in first and in order.
  for (TSymbol k = 0; k < grammar.GetTerminalCount(); ++k)
    grammar.AddRule(1, {k});
  grammar.CountPairs();
}

std::string readGolden(const std::string &name) {
  return TTempDir::Read(std::string(QUORVANT_TEST_DATA) + "/" + name);
}

// Rules holds what madeRules returns, so a case that makes no rule has an empty list even though
// terminal rules exist.
struct TRunCase {
  std::string Input;
  std::vector<std::string> Rules;
  std::string GrammarSequence;
  std::uint64_t K;
};

class GrammarRun : public testing::TestWithParam<TRunCase> {};

TEST_P(GrammarRun, MakesTheRulesWorkingListAndK) {
  const TRunCase &c = GetParam();
  TGrammar grammar;
  std::uint64_t K = 0;
  ASSERT_TRUE(grammar.Run(sequenceOf(c.Input), K));
  EXPECT_EQ(madeRules(grammar), c.Rules);
  EXPECT_EQ(grammar.GetGrammarSequence(), c.GrammarSequence);
  EXPECT_EQ(K, c.K);
  EXPECT_EQ(grammar.GetK(), c.K);
  EXPECT_TRUE(grammar.Succeeded());
}

// In these cases a run of n equal symbols costs 1 plus the whole part of log2 n, so aaaa and aaaaa
// both cost 3. K adds the list and the made rules: for mississippi_mississippi, [7]_[7] costs 3,
// is and [5]s cost 2 each, and m[6][6]ippi costs 1 + 2 + 1 + 2 + 1 = 7, which makes 14. A pair
// seen only twice gets no rule of its own; abcdabcd is shortened through a longer repeat instead.
INSTANTIATE_TEST_SUITE_P(
    Inputs, GrammarRun,
    testing::Values(TRunCase{"ab", {}, "ab", 2}, TRunCase{"aaaaaa", {"1=aa,3"}, "[1][1]aa", 6},
                    // Counted 3 times, rewritten twice: the pair ending the list stays.
                    TRunCase{"ababab", {"2=ab,3"}, "[2][2]ab", 6},
                    TRunCase{"abababab", {"2=ab,4"}, "[2][2][2]ab", 6},
                    TRunCase{"abcabcabc", {"3=ab,3", "4=[3]c,3"}, "[4][4][3]c", 8},
                    TRunCase{"abcdabcd", {"4=abcd,2"}, "[4][4]", 6},
                    TRunCase{"xabcdyabcdz", {"7=abcd,2"}, "x[7]y[7]z", 9},
                    TRunCase{"ACGTTGCAACGTTGCA", {"4=ACGTTGCA,2"}, "[4][4]", 10},
                    TRunCase{
                        "mississippi_mississippi", {"5=is,4", "6=[5]s,4", "7=m[6][6]ippi,2"}, "[7]_[7]", 14},
                    // A second occurrence at the last two positions is never found.
                    TRunCase{"abab", {}, "abab", 4}, TRunCase{"aaaa", {}, "aaaa", 3},
                    // Periodic stretches: the first occurrence stops where the second starts.
                    TRunCase{"ababa", {}, "ababa", 5}, TRunCase{"aaaaa", {}, "aaaaa", 3},
                    TRunCase{"abcabca", {"3=abc,2"}, "[3][3]a", 6},
                    // The second occurrence reaches the end of the list.
                    TRunCase{"abcdXabcd", {"5=abcd,2"}, "[5]X[5]", 7}));

TEST(GrammarRun, FewerThanTwoSymbolsFail) {
  for (const std::string text : {"", "a"}) {
    TGrammar grammar;
    // An arbitrary start value shows that a failed run leaves the caller's K as it was.
    std::uint64_t K = 12345;
    EXPECT_FALSE(grammar.Run(sequenceOf(text), K)) << text;
    EXPECT_EQ(K, 12345u);
    EXPECT_FALSE(grammar.Succeeded());
    EXPECT_EQ(grammar.LiveLength(), 0u);
    EXPECT_EQ(grammar.RuleCount(), 0u);
  }
}

TEST(GrammarRun, ANewRunForgetsThePreviousOne) {
  TGrammar grammar;
  grammar.SetStepByStep(true);
  ASSERT_TRUE(grammar.Run(sequenceOf("abcabcabc")));
  ASSERT_TRUE(grammar.Run(sequenceOf("ab")));
  EXPECT_EQ(grammar.GetGrammarSequence(), "ab");
  // Just the terminals a and b remain; rules 3 and 4 of the first run are gone.
  EXPECT_EQ(grammar.RuleCount(), 2u);
  EXPECT_EQ(grammar.StepText(), "");
  // A run that fails must clear the earlier result too: the list goes from "ab" to empty and K
  // from 2 to 0.
  EXPECT_FALSE(grammar.Run(sequenceOf("a")));
  EXPECT_EQ(grammar.GetGrammarSequence(), "");
  EXPECT_EQ(grammar.GetK(), 0u);
}

struct TCountCase {
  std::string Input;
  std::vector<std::string> Pairs;
  std::string Best;
};

TEST(CountPairs, CountsNonOverlappingRunsAndBreaksTiesByFirstAppearance) {
  // Overlapping equal pairs count once: aaaaaa has five neighbouring pairs but aa:3, and aaa gives
  // aa:1. In abcabcabc, ab and bc both reach 3, and ab wins because it appears first.
  const std::vector<TCountCase> cases = {
      {"aaa", {"aa:1"}, "aa:1"},
      {"aaaa", {"aa:2"}, "aa:2"},
      {"aaaaaa", {"aa:3"}, "aa:3"},
      {"aaab", {"aa:1", "ab:1"}, "aa:1"},
      {"aabaa", {"aa:2", "ab:1", "ba:1"}, "aa:2"},
      {"abababab", {"ab:4", "ba:3"}, "ab:4"},
      {"abcabcabc", {"ab:3", "bc:3", "ca:2"}, "ab:3"},
      // The pair from the last node back to the head does not count.
      {"abca", {"ab:1", "bc:1", "ca:1"}, "ab:1"},
  };
  for (const TCountCase &c : cases) {
    TGrammar grammar;
    loadAndCount(grammar, c.Input);
    EXPECT_EQ(pairTable(grammar), c.Pairs) << c.Input;
    TRecPair best = grammar.MostFrequentPair();
    EXPECT_EQ(grammar.SymbolText(best.First) + grammar.SymbolText(best.Second) + ":" +
                  std::to_string(best.Occurrences),
              c.Best)
        << c.Input;
  }
  // With nothing loaded the result is a pair with zero occurrences, so callers can test the count
  // before using the symbols.
  TGrammar empty;
  EXPECT_EQ(empty.MostFrequentPair().Occurrences, 0u);
}

TEST(FindSubsequences, GrowsDropsAndStopsCandidates) {
  // A second occurrence must start before node n - 2, and the first may not grow into the start of
  // the second. In ababa, n is 5: ab@0,2 stops at two symbols because node 2 begins the second
  // copy, and ba would need its second copy at node 3 = n - 2, so it isn't listed.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"xabcdyabcdz", {"abcd@1,6", "bcd@2,7", "cd@3,8"}},
      // c d: its second occurrence starts at node n - 2.
      {"abcdabcd", {"abcd@0,4", "bcd@1,5"}},
      {"abab", {}},
      {"aaaa", {}},
      {"ababa", {"ab@0,2"}},
      {"aaaaa", {"aa@0,2"}},
      {"abcabca", {"abc@0,3", "bca@1,4"}},
      {"ACGTTGCAACGTTGCA",
       {"ACGTTGCA@0,8", "CGTTGCA@1,9", "GTTGCA@2,10", "TTGCA@3,11", "TGCA@4,12", "GCA@5,13"}},
  };
  for (const auto &[input, candidates] : cases) {
    TGrammar grammar;
    loadAndCount(grammar, input);
    // The index is 0 both when the first candidate wins and when the table is empty, as for abab,
    // so it doesn't tell by itself whether anything was found.
    EXPECT_EQ(grammar.FindSubsequences(), 0u) << input;
    EXPECT_EQ(candidateTable(grammar), candidates) << input;
  }
}

TEST(FindSubsequences, TheLongestWinsAndTheFirstAmongEquals) {
  TGrammar grammar;
  loadAndCount(grammar, "xyqabcrxysabct");
  // Index 1 is abc, whose three symbols beat the two of xy although xy comes earlier in the table.
  EXPECT_EQ(grammar.FindSubsequences(), 1u);
  EXPECT_EQ(candidateTable(grammar), (std::vector<std::string>{"xy@0,7", "abc@3,10", "bc@4,11"}));
}

TEST(FindPair, NeverMatchesTheLastNodeWithTheHead) {
  TGrammar grammar;
  ASSERT_TRUE(grammar.Run(sequenceOf("abcdXabcd")));
  ASSERT_EQ(grammar.GetGrammarSequence(), "[5]X[5]");
  // The live nodes are 0, 4 and 5, holding [5], X and [5]. The list is circular, so node 5 links
  // back to node 0; matching across that link would wrongly report a pair [5][5].
  EXPECT_EQ(grammar.FindPair(0, 5, 5), NoNode);
  // Here 4 is the symbol number of X as an argument and, as the result, the index of the node
  // where the pair starts.
  EXPECT_EQ(grammar.FindPair(0, 4, 5), 4u);
  EXPECT_EQ(grammar.FindPair(0, 5, 4), 0u);
}

TEST(Reports, OfTheRunOnAbcabcabc) {
  TGrammar grammar;
  ASSERT_TRUE(grammar.Run(sequenceOf("abcabcabc")));
  EXPECT_EQ(grammar.GetTerminalCount(), 3u);
  EXPECT_EQ(grammar.GetAlphabetText(), "abc");
  EXPECT_EQ(grammar.GetGrammarSequence(), "[4][4][3]c");
  EXPECT_EQ(grammar.RulesText(), "[3]-->ab\r\n[4]-->[3]c\r\n");
  EXPECT_EQ(grammar.RulesFrequencyText(true),
            "Freq.\tRule\tExpands to\r\n3\t[3]-->ab\tab\r\n3\t[4]-->[3]c\tabc\r\n");
  EXPECT_EQ(grammar.RulesFrequencyText(false), "Freq.\tRule\tExpands to\r\n3\t[3]-->ab\r\n3\t[4]-->[3]c\r\n");
  EXPECT_EQ(grammar.ExpandSymbol(4), "abc");
  EXPECT_EQ(grammar.ExpandSymbol(1), "b");
  // These counts belong to the final list [4][4][3]c, not to the input, where ab occurred three
  // times.
  EXPECT_EQ(grammar.PairsText(), "Freq\tPairs\r\n1\t[4][4]\r\n1\t[4][3]\r\n1\t[3]c\r\n");
  EXPECT_EQ(grammar.StepText(), "");
}

TEST(Reports, ExpansionsOfNestedRules) {
  TGrammar grammar;
  ASSERT_TRUE(grammar.Run(sequenceOf("mississippi_mississippi")));
  // Expansion goes down through the levels: [6] is [5]s, or iss, so m[6][6]ippi becomes
  // mississippi.
  EXPECT_EQ(grammar.RulesFrequencyText(true), "Freq.\tRule\tExpands to\r\n"
                                              "4\t[5]-->is\tis\r\n"
                                              "4\t[6]-->[5]s\tiss\r\n"
                                              "2\t[7]-->m[6][6]ippi\tmississippi\r\n");
}

TEST(Reports, ARunWithoutRules) {
  TGrammar grammar;
  grammar.SetStepByStep(true);
  ASSERT_TRUE(grammar.Run(sequenceOf("ab")));
  // Recording is on, but "ab" yields no rule and so no step text; of the two rule reports, only
  // the frequency table still prints its heading.
  EXPECT_EQ(grammar.StepText(), "");
  EXPECT_EQ(grammar.RulesText(), "");
  EXPECT_EQ(grammar.RulesFrequencyText(true), "Freq.\tRule\tExpands to\r\n");
}

TEST(Reports, TimeTextUsesTheGivenSeparator) {
  TGrammar grammar;
  ASSERT_TRUE(grammar.Run(sequenceOf("abcabcabc")));
  std::string text = grammar.GetTimeText(",");
  EXPECT_EQ(text.substr(text.size() - 8), " seconds");
  // The separator must replace the decimal point throughout, so no full stop may be left in the
  // text.
  EXPECT_EQ(text.find('.'), std::string::npos) << text;
  EXPECT_GE(grammar.Seconds(), 0.0);
  EXPECT_GE(grammar.EndTime, grammar.StartTime);
}

TEST(StepByStep, MatchesTheGoldenText) {
  // Each name serves both as the input sequence and as the directory of its expected text.
  for (const std::string name : {"abcabcabc", "xabcdyabcdz"}) {
    TGrammar grammar;
    grammar.SetStepByStep(true);
    ASSERT_TRUE(grammar.Run(sequenceOf(name)));
    std::string golden = readGolden(name + "/steps.txt");
    // An empty golden text would match an empty step text, so it is ruled out before the
    // comparison.
    ASSERT_FALSE(golden.empty()) << name;
    EXPECT_EQ(grammar.StepText(), golden) << name;
  }
}

class TRecordedProgress : public TProgress {
public:
  void Status(int panel, const std::string &text) override {
    Texts.push_back(std::to_string(panel) + ":" + text);
  }
  std::vector<std::string> Texts;
};

TEST(Progress, ReportsPhasesAndSteps) {
  TRecordedProgress progress;
  TGrammar grammar;
  grammar.SetProgress(&progress);
  ASSERT_TRUE(grammar.Run(sequenceOf("abcabcabc")));
  // The lengths follow the rewrites: 9 symbols become 6 once ab is replaced three times, then 4,
  // as the last [3]c stays. Three empty texts clear the panels at the end.
  EXPECT_EQ(progress.Texts,
            (std::vector<std::string>{"0:Grammar Complexity", "1:Looking for pairs...",
                                      "2:Step 1, Sequence Length 9", "2:Step 2, Sequence Length 6",
                                      "2:Step 3, Sequence Length 4", "1:Looking for large sub-sequences...",
                                      "0:", "1:", "2:"}));
  // The recorder appends across runs and stays attached to the grammar, so the first run's texts
  // have to go before the second is compared.
  progress.Texts.clear();
  ASSERT_TRUE(grammar.Run(sequenceOf("xabcdyabcdz")));
  EXPECT_EQ(progress.Texts,
            (std::vector<std::string>{"0:Grammar Complexity", "1:Looking for pairs...",
                                      "2:Step 1, Sequence Length 11", "1:Looking for large sub-sequences...",
                                      "2:Step 2, Sequence Length 11", "0:", "1:", "2:"}));
}

// After every run the working list links exactly LiveLength nodes in
// increasing order, both ways, and the grammar expands back to the input.
TEST(GrammarRun, KeepsTheWorkingListConsistentOnRandomInputs) {
  // The seed is fixed and the engine's output is set by the standard; taking remainders avoids
  // library distributions, whose results may differ between platforms.
  std::mt19937 random(20031);
  for (int round = 0; round < 4000; ++round) {
    const int alphabet = 1 + static_cast<int>(random() % 4);
    // Lengths run from 2 to 49, since a run on fewer than two symbols fails.
    const int length = 2 + static_cast<int>(random() % 48);
    std::string input;
    for (int i = 0; i < length; ++i)
      input += static_cast<char>('a' + random() % alphabet);
    TGrammar grammar;
    ASSERT_TRUE(grammar.Run(sequenceOf(input))) << input;

    const std::vector<TRecNode> &nodes = grammar.Nodes();
    TNodeIndex x = 0;
    // LiveLength - 1 hops must reach the last node. Indexes that strictly rise rule out a loop on
    // the way, and the two checks after the walk close the ring at node 0.
    for (std::uint32_t i = 1; i < grammar.LiveLength(); ++i) {
      TNodeIndex next = nodes[x].Next;
      ASSERT_GT(next, x) << input;
      ASSERT_EQ(nodes[next].Previous, x) << input;
      x = next;
    }
    ASSERT_EQ(nodes[x].Next, 0u) << input;
    ASSERT_EQ(nodes[0].Previous, x) << input;

    std::string expanded;
    for (TSymbol s : grammar.WorkingList())
      expanded += grammar.ExpandSymbol(s);
    ASSERT_EQ(expanded, input);
    for (TSymbol r = grammar.GetTerminalCount(); r < grammar.RuleCount(); ++r) {
      ASSERT_GE(grammar.Rules()[r].Symbols.size(), 2u) << input;
      // A rule may refer only to lower numbers, which is what makes ExpandSymbol come to an end.
      for (TSymbol s : grammar.Rules()[r].Symbols)
        ASSERT_LT(s, r) << input;
    }
    ASSERT_EQ(grammar.GetK(), grammar.SequenceCost() + grammar.RulesCost()) << input;
  }
}

// Rule numbers and costs beyond 16 bits, on a rule table and working list
// built directly.
TEST(WideNumbers, RuleNumbersAboveSixteenBits) {
  TGrammar grammar;
  const TSymbol big = 65537;
  std::vector<TSymbol> symbols;
  for (int i = 0; i < 3; ++i)
    symbols.insert(symbols.end(), {big, 0, 1});
  ASSERT_TRUE(grammar.LoadSymbols(symbols, {'a', 'b'}));
  // The list already uses symbol 65537, so its rule must exist before Compress. Filling runs until
  // RuleCount is 65538, which makes 65537 the last filler, expanding to ab, and 65538 the first
  // number left for a new rule.
  while (grammar.RuleCount() <= big)
    grammar.AddRule(1, {0, 1});
  grammar.Compress();
  // In 16 bits 65537 would wrap to 1, the number of b. The pairs [65537]a and [65538]b each occur
  // three times, and the one that ends the list stays unreplaced.
  EXPECT_EQ(grammar.GetGrammarSequence(), "[65539][65539][65538]b");
  EXPECT_EQ(grammar.RuleText(65538), "[65538]-->[65537]a\r\n");
  EXPECT_EQ(grammar.RuleText(65539), "[65539]-->[65538]b\r\n");
  EXPECT_EQ(grammar.ExpandSymbol(65539), "abab");
  // 65536 filler rules of cost 2, the two new ones, and the list.
  EXPECT_EQ(grammar.RulesCost(), 65536u * 2 + 4);
  EXPECT_EQ(grammar.SequenceCost(), 4u);
}

TEST(WideNumbers, CostsAboveSixteenBits) {
  std::vector<TSymbol> alternating;
  for (int i = 0; i < 70000; ++i)
    alternating.push_back(i % 2);
  TGrammar grammar;
  ASSERT_TRUE(grammar.LoadSymbols(alternating, {'a', 'b'}));
  // No two neighbours are equal, so each symbol costs 1; a 16-bit total would wrap to 70000 -
  // 65536 = 4464.
  EXPECT_EQ(grammar.SequenceCost(), 70000u);
  TSymbol r = grammar.AddRule(2, alternating);
  EXPECT_EQ(grammar.RuleCost(r), 70000u);
  // The sum equals the one added rule, so the terminal rules for a and b add nothing to it.
  EXPECT_EQ(grammar.RulesCost(), 70000u);
  // A run of 2^20 equal symbols costs 21.
  EXPECT_EQ(grammar.RuleCost(grammar.AddRule(2, std::vector<TSymbol>(1 << 20, 0))), 21u);
}

} // namespace
