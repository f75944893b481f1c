// SPDX-License-Identifier: MIT
// Any bytes, loaded as a sequence file under one of the character sets (the
// first byte picks it), compressed by the reference engine and the fast one.
// The loaded sequence must hold exactly the bytes that are not excluded, the
// grammar must expand back to it, and both engines must agree rule for rule.
#include "FuzzSupport.h"

#include "core/Sequences.h"
#include "grammar/FastGrammar.h"
#include "grammar/GrammarCalc.h"

#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <vector>

namespace {

// The reference engine rebuilds its pair table at every step; longer inputs
// only make each run slower without reaching new code.
constexpr std::size_t MaxSymbols = 4096;

void checkSequence(const TSequence &sequence, const std::string &expected, const TByteSet &excluded) {
  FUZZ_CHECK(sequence.Count == expected.size());
  FUZZ_CHECK(sequence.Symbols.size() == sequence.Count);
  FUZZ_CHECK(sequence.GetText() == expected);
  FUZZ_CHECK(sequence.AlphabetSize == sequence.Alphabet.size());
  FUZZ_CHECK(sequence.Counts.size() == sequence.Alphabet.size());
  FUZZ_CHECK(std::accumulate(sequence.Counts.begin(), sequence.Counts.end(), std::uint64_t{0}) ==
             sequence.Count);
  // The alphabet in order of first appearance, without excluded bytes.
  std::string firsts;
  TByteSet seen;
  for (unsigned char c : expected)
    if (!seen.test(c)) {
      seen.set(c);
      firsts += static_cast<char>(c);
    }
  FUZZ_CHECK(std::string(sequence.Alphabet.begin(), sequence.Alphabet.end()) == firsts);
  FUZZ_CHECK((seen & excluded).none());
}

void checkGrammar(const TGrammar &grammar, const std::string &text, std::uint64_t K) {
  const std::uint32_t terminals = grammar.GetTerminalCount();
  const std::vector<TRecRule> &rules = grammar.Rules();
  FUZZ_CHECK(rules.size() >= terminals);
  for (TSymbol r = 0; r < rules.size(); ++r) {
    if (r < terminals) {
      FUZZ_CHECK(rules[r].Symbols == std::vector<TSymbol>{r});
      FUZZ_CHECK(rules[r].Frequency == 1);
      continue;
    }
    // A rule is made of symbols that existed before it.
    FUZZ_CHECK(rules[r].Symbols.size() >= 2);
    for (TSymbol s : rules[r].Symbols)
      FUZZ_CHECK(s < r);
  }

  const std::vector<TSymbol> list = grammar.WorkingList();
  FUZZ_CHECK(list.size() == grammar.LiveLength());
  std::string expanded;
  for (TSymbol s : list) {
    FUZZ_CHECK(s < rules.size());
    expanded += grammar.ExpandSymbol(s);
  }
  FUZZ_CHECK(expanded == text);
  FUZZ_CHECK(K == grammar.SequenceCost() + grammar.RulesCost());
  FUZZ_CHECK(K == grammar.GetK());
}

void checkSameGrammar(const TGrammar &reference, const TFastGrammar &fast) {
  FUZZ_CHECK(fast.Succeeded() == reference.Succeeded());
  if (!reference.Succeeded())
    return;
  FUZZ_CHECK(fast.RuleCount() == reference.RuleCount());
  for (TSymbol r = 0; r < reference.RuleCount(); ++r) {
    const TRecRule &rule = reference.Rules()[r];
    std::span<const TSymbol> symbols = fast.RuleSymbols(r);
    FUZZ_CHECK(std::equal(rule.Symbols.begin(), rule.Symbols.end(), symbols.begin(), symbols.end()));
    FUZZ_CHECK(fast.RuleFrequency(r) == rule.Frequency);
  }
  FUZZ_CHECK(fast.LiveLength() == reference.LiveLength());
  FUZZ_CHECK(fast.WorkingList() == reference.WorkingList());
  FUZZ_CHECK(fast.GetK() == reference.GetK());
  FUZZ_CHECK(fast.StepCount() == reference.StepCount());
  FUZZ_CHECK(fast.SequenceCost() == reference.SequenceCost());
  FUZZ_CHECK(fast.RulesCost() == reference.RulesCost());
  FUZZ_CHECK(fast.GetTerminalCount() == reference.GetTerminalCount());
  FUZZ_CHECK(fast.TerminalAlphabet() == reference.TerminalAlphabet());
  FUZZ_CHECK(fast.GetGrammarSequence() == reference.GetGrammarSequence());
  FUZZ_CHECK(fast.RulesText() == reference.RulesText());
  FUZZ_CHECK(fast.GetAlphabetText() == reference.GetAlphabetText());
  FUZZ_CHECK(fast.RulesFrequencyText(true) == reference.RulesFrequencyText(true));
}

// Writing the steps copies the working list at every step, so only short
// inputs; the steps change no result.
constexpr std::size_t MaxStepSymbols = 512;

void checkStepByStep(const TSequence &sequence, const TGrammar &plain) {
  TGrammar stepped;
  stepped.SetStepByStep(true);
  std::uint64_t K = 0;
  FUZZ_CHECK(stepped.Run(sequence, K) == plain.Succeeded());
  if (!plain.Succeeded())
    return;
  FUZZ_CHECK(K == plain.GetK());
  FUZZ_CHECK(stepped.WorkingList() == plain.WorkingList());
  FUZZ_CHECK(stepped.RulesText() == plain.RulesText());
  FUZZ_CHECK(stepped.StepText().empty() == (plain.RuleCount() == plain.GetTerminalCount()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1 || size > MaxSymbols + 1)
    return 0;
  const TCharacterSet set = static_cast<TCharacterSet>(data[0] % 3);
  const TByteSet excluded = ExcludedBytes(set);
  const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
  std::string text;
  for (unsigned char c : bytes)
    if (!excluded.test(c))
      text += static_cast<char>(c);

  TMemoryFile file(bytes.data(), bytes.size());
  TSequence sequence;
  sequence.SetExcluded(excluded);
  FUZZ_CHECK(sequence.LoadFromFile(file.Path()));
  FUZZ_CHECK(sequence.FileNames == file.Path());
  checkSequence(sequence, text, excluded);
  FUZZ_CHECK(sequence.Entropy() >= 0 && sequence.Entropy() <= 1 + 1e-12);
  // A second file appends its symbols to the same alphabet.
  TSequence twice;
  twice.SetExcluded(excluded);
  FUZZ_CHECK(twice.AddFiles({file.Path(), file.Path()}));
  FUZZ_CHECK(twice.FileNames == file.Path() + "\r\n" + file.Path());
  FUZZ_CHECK(twice.Alphabet == sequence.Alphabet);
  checkSequence(twice, text + text, excluded);
  // Without exclusions a text loads as the file does.
  if (set == TCharacterSet::None) {
    TSequence fromString;
    fromString.LoadFromString(bytes);
    FUZZ_CHECK(fromString.Symbols == sequence.Symbols);
    FUZZ_CHECK(fromString.Alphabet == sequence.Alphabet);
    FUZZ_CHECK(fromString.Counts == sequence.Counts);
  }

  TGrammar reference;
  std::uint64_t K = 12345;
  const bool ran = reference.Run(sequence, K);
  FUZZ_CHECK(ran == (sequence.Count >= 2));
  FUZZ_CHECK(ran == reference.Succeeded());
  if (ran)
    checkGrammar(reference, text, K);
  else
    FUZZ_CHECK(K == 12345);

  if (sequence.Count <= MaxStepSymbols)
    checkStepByStep(sequence, reference);

  TFastGrammar fast;
  std::uint64_t fastK = 12345;
  FUZZ_CHECK(fast.Run(sequence, fastK) == ran);
  FUZZ_CHECK(fastK == K);
  checkSameGrammar(reference, fast);
  return 0;
}
