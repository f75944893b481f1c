// SPDX-License-Identifier: MIT
#pragma once

#include "grammar/FastGrammar.h"
#include "grammar/GrammarCalc.h"
#include "grammar/GrammarResults.h"

#include <cstdint>
#include <string>
#include <vector>

// What a grammar run left, copied out of the engine so that the engine's
// working memory goes at once, with a name for every terminal: the byte for
// a byte text, "<value>" for an integer symbol. The reports are those of the
// engines (TGrammarResults), the names written where they write the byte.
class TGrammarSnapshot : public TGrammarResults {
public:
  std::vector<std::string> TerminalNames;
  std::vector<TSymbol> Sequence;        // the working list
  std::vector<std::uint64_t> RuleStart; // rule r is RuleText[RuleStart[r], RuleStart[r + 1])
  std::vector<TSymbol> RuleText;
  std::vector<std::uint32_t> Frequency; // of every rule, terminals included

  void Take(const TFastGrammar &grammar, std::vector<std::string> terminalNames);
  void Take(const TGrammar &grammar, std::vector<std::string> terminalNames);

  bool Succeeded() const override { return FSucceeded; }
  std::uint64_t GetK() const override { return FK; }
  std::uint32_t GetTerminalCount() const override { return static_cast<std::uint32_t>(TerminalNames.size()); }
  std::string TerminalText(TSymbol t) const override { return TerminalNames[t]; }
  std::uint32_t RuleCount() const override { return static_cast<std::uint32_t>(Frequency.size()); }
  std::span<const TSymbol> RuleSymbols(TSymbol r) const override;
  std::uint32_t RuleFrequency(TSymbol r) const override { return Frequency[r]; }
  std::vector<TSymbol> WorkingList() const override { return Sequence; }
  double Seconds() const override { return FSeconds; }
  const std::string &StepText() const override { return FStepText; }

  std::vector<TSymbol> Rule(TSymbol r) const;
  // The terminals rule (or terminal) `s` stands for.
  std::vector<TSymbol> Expansion(TSymbol s) const;

private:
  void addRule(std::uint32_t frequency, const TSymbol *symbols, std::size_t count);

  std::uint64_t FK = 0;
  double FSeconds = 0;
  bool FSucceeded = false;
  std::string FStepText;
};
