// SPDX-License-Identifier: MIT
#include "core/Random.h"
#include "core/Shuffle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>

namespace {

// Compares the surrogates drawn by TShuffle::SurrogateText with the text they come from by
// counting k-lets, the overlapping substrings of k symbols. A TPreserve value cast to a number
// serves as k: the counts for all lengths from 1 to k must agree, and from k = 2 on the first k -
// 1 symbols too. One test checks these promises on sample texts, one checks that the draws are
// uniform, and one covers texts that are too short. The tests that draw many surrogates call
// RandSeed first, so their runs repeat.
std::map<std::string, int> kletCounts(const std::string &text, std::size_t k) {
  std::map<std::string, int> counts;
  for (std::size_t i = 0; i + k <= text.size(); ++i)
    ++counts[text.substr(i, k)];
  return counts;
}

// The length checks rely on the sequence keeping every byte of the text, so the exclusion is
// replaced before the text is loaded.
TSequence sequenceOf(const std::string &text) {
  TSequence sequence;
  sequence.SetExcluded(TByteSet());
  sequence.LoadFromString(text);
  return sequence;
}

struct TRecShuffleCase {
  const char *Name;
  std::string Text;
};

// Named by its name, not by its bytes, in the test list.
void PrintTo(const TRecShuffleCase &c, std::ostream *out) { *out << c.Name; }

class ShuffleKeepsCounts : public testing::TestWithParam<TRecShuffleCase> {};

} // namespace

TEST_P(ShuffleKeepsCounts, EveryChoiceKeepsWhatItPromises) {
  const std::string &text = GetParam().Text;
  const TSequence sequence = sequenceOf(text);
  RandSeed(7);
  for (TPreserve preserve :
       {TPreserve::Symbols, TPreserve::Frequencies, TPreserve::Pairs, TPreserve::Triples}) {
    SCOPED_TRACE(PreserveName(preserve));
    const std::size_t k = static_cast<std::size_t>(preserve);
    bool changed = false;
    for (int draw = 0; draw < 30; ++draw) {
      std::string surrogate;
      ASSERT_TRUE(TShuffle::SurrogateText(sequence, preserve, surrogate));
      ASSERT_EQ(surrogate.size(), text.size());
      for (char c : surrogate)
        ASSERT_NE(sequence.GetAlphabet().find(c), std::string::npos);
      // Gathered over all 30 draws, since a single draw may equal the text by chance.
      changed = changed || surrogate != text;
      for (std::size_t j = 1; j <= k; ++j)
        ASSERT_EQ(kletCounts(surrogate, j), kletCounts(text, j)) << j << "-lets of " << surrogate;
      // Pairs keep the first symbol in place and triples the first two.
      if (k >= 2) {
        ASSERT_EQ(surrogate.substr(0, k - 1), text.substr(0, k - 1));
      }
    }
    // Symbols and frequencies always have other arrangements here; the
    // k-let cases need not.
    if (k < 2) {
      EXPECT_TRUE(changed);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ShuffleKeepsCounts,
                         testing::Values(TRecShuffleCase{"Dna", "ACGTTGCAAGGCTTACGATCGATCGGGATCCAAT"},
                                         TRecShuffleCase{"Text",
                                                         "the quick brown fox jumps over the lazy dog"},
                                         TRecShuffleCase{"TwoSymbols", "ABBABAAABBBABABBAAAB"},
                                         TRecShuffleCase{"Runs", "AAAAABBBBBCCCCCAAAAA"},
                                         TRecShuffleCase{"PairOnce", "ABABABABABABCABABAB"}),
                         [](const testing::TestParamInfo<TRecShuffleCase> &info) { return info.param.Name; });

// Every sequence with the counts of the input, and the same first symbols,
// must come up equally often.
TEST(Shuffle, DrawsAreUniformOverAllSequencesWithTheCounts) {
  const struct {
    TPreserve Preserve;
    std::string Text;
    char Last; // the alphabet runs from 'A' to Last
  } cases[] = {{TPreserve::Frequencies, "ABBABCAABCA", 'C'},
               {TPreserve::Pairs, "AABABBBABAABBABA", 'B'},
               {TPreserve::Triples, "AABABBBABAABBABA", 'B'}};
  for (const auto &c : cases) {
    const TPreserve preserve = c.Preserve;
    const std::string &text = c.Text;
    const TSequence sequence = sequenceOf(text);
    SCOPED_TRACE(PreserveName(preserve));
    const std::size_t k = static_cast<std::size_t>(preserve);
    std::map<std::string, int> hits;
    // All texts over the alphabet of the same length.
    std::string candidate(text.size(), 'A');
    // Steps through the texts like a counter whose first place moves fastest: with Last 'C', "AAA"
    // is followed by "BAA", "CAA" and "ABA". A place at Last wraps to 'A' and carries to the next;
    // when all have wrapped, the loop ends. That is 3^11 = 177147 texts for the first case and
    // 2^16 = 65536 for each of the others.
    for (;;) {
      bool same = true;
      for (std::size_t j = 1; j <= k && same; ++j)
        same = kletCounts(candidate, j) == kletCounts(text, j);
      if (same && (k < 2 || candidate.substr(0, k - 1) == text.substr(0, k - 1)))
        hits[candidate] = 0;
      std::size_t at = 0;
      while (at < candidate.size() && candidate[at] == c.Last)
        candidate[at++] = 'A';
      if (at == candidate.size())
        break;
      ++candidate[at];
    }
    // Guards against a case with too few sequences to judge. The first text has 5 A, 4 B and 2 C,
    // which makes 11! / (5! * 4! * 2!) = 6930 arrangements.
    ASSERT_GE(hits.size(), 50u);
    const int perSequence = 200;
    // For 6930 sequences this makes 1386000 draws, with 200 hits expected for each sequence.
    const int draws = perSequence * static_cast<int>(hits.size());
    RandSeed(2024);
    for (int d = 0; d < draws; ++d) {
      std::string surrogate;
      ASSERT_TRUE(TShuffle::SurrogateText(sequence, preserve, surrogate));
      auto place = hits.find(surrogate);
      // A surrogate outside the map has wrong counts or a wrong start, so the draws cannot be
      // judged any further.
      ASSERT_NE(place, hits.end()) << surrogate;
      ++place->second;
    }
    double chiSquare = 0;
    for (const auto &hit : hits)
      chiSquare += (hit.second - perSequence) * (hit.second - perSequence) / static_cast<double>(perSequence);
    const double freedom = static_cast<double>(hits.size() - 1);
    // Chi-square has mean freedom and variance 2 * freedom, so the limit lies six standard
    // deviations above the mean. With 6930 sequences that is 6929 + 6 * 117.7, about 7635.
    EXPECT_LT(chiSquare, freedom + 6 * std::sqrt(2 * freedom)) << hits.size() << " sequences";
  }
}

// The least length is 2 for frequencies, 3 for pairs and 4 for triples, each tried at the limit
// and one below it; Symbols accepts even the empty text.
TEST(Shuffle, SequencesTooShortForTheChoiceAreRefused) {
  const struct {
    std::string Text;
    TPreserve Preserve;
    bool Made;
  } cases[] = {{"AB", TPreserve::Frequencies, true}, {"AB", TPreserve::Pairs, false},
               {"ABA", TPreserve::Pairs, true},      {"ABA", TPreserve::Triples, false},
               {"ABAB", TPreserve::Triples, true},   {"A", TPreserve::Frequencies, false},
               {"", TPreserve::Symbols, true}};
  for (const auto &c : cases) {
    // The old content shows that a refusal empties the result.
    std::string surrogate = "old";
    EXPECT_EQ(TShuffle::SurrogateText(sequenceOf(c.Text), c.Preserve, surrogate), c.Made)
        << c.Text << " " << PreserveName(c.Preserve);
    EXPECT_EQ(surrogate.size(), c.Made ? c.Text.size() : 0u);
  }
  EXPECT_EQ(TShuffle::TooShortMessage(2, TPreserve::Pairs),
            "2 symbols are too few for \"Pairs and Symbols\" surrogates (at least 3 needed)");
}
