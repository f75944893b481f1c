// SPDX-License-Identifier: MIT
#include "grammar/GrammarResults.h"

#include "core/Globals.h"
#include "grammar/RunsCost.h"

namespace {

// Turns the grammar that an engine exposes through the virtual getters into the costs behind K and
// into report texts. Costs feed a symbol list through a TRunsCost, while rule and sequence texts
// are joined from SymbolText, which tells terminals from rules by the terminal count. Nothing is
// kept between calls, so each one reads the engine's grammar anew.
std::uint64_t runsCost(std::span<const TSymbol> symbols) {
  TRunsCost cost;
  for (TSymbol s : symbols)
    cost.Add(s);
  // Total includes the run still open: for the symbols 5 5 5 7 the run of three costs 2 digits and
  // the single 7 costs 1, giving 3.
  return cost.Total();
}

} // namespace

std::uint64_t TGrammarResults::SequenceCost() const {
  const std::vector<TSymbol> symbols = WorkingList();
  return symbols.empty() ? 0 : runsCost(symbols);
}

std::uint64_t TGrammarResults::RuleCost(TSymbol rule) const {
  const std::span<const TSymbol> symbols = RuleSymbols(rule);
  // A rule with fewer than two symbols adds nothing to K; a lone symbol would otherwise cost 1.
  return symbols.size() < 2 ? 0 : runsCost(symbols);
}

std::uint64_t TGrammarResults::RulesCost() const {
  std::uint64_t cost = 0;
  for (TSymbol r = 0; r < RuleCount(); ++r)
    cost += RuleCost(r);
  return cost;
}

std::string TGrammarResults::GetAlphabetText() const {
  std::string text;
  for (TSymbol t = 0; t < GetTerminalCount(); ++t)
    text += TerminalText(t);
  return text;
}

std::string TGrammarResults::SymbolText(TSymbol s) const {
  if (s < GetTerminalCount())
    return TerminalText(s);
  return "[" + std::to_string(s) + "]";
}

std::string TGrammarResults::GetGrammarSequence() const {
  std::string text;
  for (TSymbol s : WorkingList())
    text += SymbolText(s);
  return text;
}

std::string TGrammarResults::GetTimeText() const { return GetTimeText(DecimalSeparator()); }

std::string TGrammarResults::GetTimeText(const std::string &decimalSeparator) const {
  return FormatFloat(Seconds(), decimalSeparator) + " seconds";
}

std::string TGrammarResults::RuleText(TSymbol r) const {
  std::string text = "[" + std::to_string(r) + "]-->";
  for (TSymbol s : RuleSymbols(r))
    text += SymbolText(s);
  return text + "\r\n";
}

std::string TGrammarResults::RulesText() const {
  std::string text;
  for (TSymbol r = GetTerminalCount(); r < RuleCount(); ++r)
    text += RuleText(r);
  return text;
}

std::string TGrammarResults::RulesFrequencyText(bool showExpansion) const {
  std::string text = "Freq.\tRule\tExpands to\r\n";
  for (TSymbol r = GetTerminalCount(); r < RuleCount(); ++r) {
    std::string line = RuleText(r);
    // RuleText ends with CR LF; those two characters are dropped so that the expansion can follow
    // on the same line.
    line.resize(line.size() - 2);
    text += std::to_string(RuleFrequency(r)) + "\t" + line;
    if (showExpansion)
      text += "\t" + ExpandSymbol(r);
    text += "\r\n";
  }
  return text;
}

std::string TGrammarResults::ExpandSymbol(TSymbol s) const {
  // An explicit stack: a chain of rules can be far deeper than the call stack.
  std::string text;
  std::vector<TSymbol> pending{s};
  while (!pending.empty()) {
    TSymbol t = pending.back();
    pending.pop_back();
    if (t < GetTerminalCount()) {
      text += TerminalText(t);
      continue;
    }
    const std::span<const TSymbol> symbols = RuleSymbols(t);
    // Pushed in reverse, so that the rule's first symbol is popped next and the text comes out
    // left to right.
    pending.insert(pending.end(), symbols.rbegin(), symbols.rend());
  }
  return text;
}
