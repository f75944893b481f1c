// SPDX-License-Identifier: MIT
#include "GrammarSnapshot.h"

#include <utility>

// Copies a grammar's rules into flat arrays and answers queries from them. Both Take overloads
// reset the arrays, append the rules in order through addRule and then copy the run's figures.
// addRule appends the symbols before it records the new text length, so a rule's end offset is
// also the next rule's start. RuleSymbols, Rule and Expansion read these offsets unchecked and
// need a Take first.
void TGrammarSnapshot::addRule(std::uint32_t frequency, const TSymbol *symbols, std::size_t count) {
  RuleText.insert(RuleText.end(), symbols, symbols + count);
  RuleStart.push_back(RuleText.size());
  Frequency.push_back(frequency);
}

void TGrammarSnapshot::Take(const TFastGrammar &grammar, std::vector<std::string> terminalNames) {
  TerminalNames = std::move(terminalNames);
  Sequence = grammar.WorkingList();
  // The leading 0 is where rule 0 starts: rules of 2 and 3 symbols give 0, 2, 5, so rule 1 is
  // RuleText[2, 5).
  RuleStart.assign(1, 0);
  RuleText.clear();
  Frequency.clear();
  for (TSymbol r = 0; r < grammar.RuleCount(); ++r) {
    const std::span<const TSymbol> symbols = grammar.RuleSymbols(r);
    addRule(grammar.RuleFrequency(r), symbols.data(), symbols.size());
  }
  FK = grammar.GetK();
  FSeconds = grammar.Seconds();
  FSucceeded = grammar.Succeeded();
}

void TGrammarSnapshot::Take(const TGrammar &grammar, std::vector<std::string> terminalNames) {
  TerminalNames = std::move(terminalNames);
  Sequence = grammar.WorkingList();
  RuleStart.assign(1, 0);
  RuleText.clear();
  Frequency.clear();
  for (const TRecRule &rule : grammar.Rules())
    addRule(rule.Frequency, rule.Symbols.data(), rule.Symbols.size());
  FK = grammar.GetK();
  FSeconds = grammar.Seconds();
  FSucceeded = grammar.Succeeded();
}

std::span<const TSymbol> TGrammarSnapshot::RuleSymbols(TSymbol r) const {
  return std::span<const TSymbol>(RuleText.data() + RuleStart[r], RuleStart[r + 1] - RuleStart[r]);
}

std::vector<TSymbol> TGrammarSnapshot::Rule(TSymbol r) const {
  return std::vector<TSymbol>(RuleText.begin() + static_cast<std::ptrdiff_t>(RuleStart[r]),
                              RuleText.begin() + static_cast<std::ptrdiff_t>(RuleStart[r + 1]));
}

std::vector<TSymbol> TGrammarSnapshot::Expansion(TSymbol s) const {
  std::vector<TSymbol> terminals;
  std::vector<TSymbol> pending{s};
  while (!pending.empty()) {
    const TSymbol t = pending.back();
    pending.pop_back();
    if (t < GetTerminalCount()) {
      terminals.push_back(t);
      continue;
    }
    // Pushed last to first, so the first symbol is popped next and the terminals come out in text
    // order.
    for (std::uint64_t i = RuleStart[t + 1]; i > RuleStart[t]; --i)
      pending.push_back(RuleText[i - 1]);
  }
  return terminals;
}
