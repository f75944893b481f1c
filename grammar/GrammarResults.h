// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A grammar symbol: below the terminal count a terminal (an alphabet index),
// otherwise a rule number. 32 bits, so long genomes never run out of rules.
using TSymbol = std::uint32_t;

// What the reports of a grammar run read, whichever engine ran it. Each
// engine gives the grammar its most recent run left; the report texts and
// the costs that make up K are written here, once for both.
class TGrammarResults {
public:
  virtual ~TGrammarResults() = default;
  virtual bool Succeeded() const = 0;
  virtual std::uint64_t GetK() const = 0;
  virtual std::uint32_t GetTerminalCount() const = 0;
  // How the reports write terminal `t`: its byte, for the engines.
  virtual std::string TerminalText(TSymbol t) const = 0;
  // Rules 0 to GetTerminalCount() - 1 stand for the terminals.
  virtual std::uint32_t RuleCount() const = 0;
  virtual std::span<const TSymbol> RuleSymbols(TSymbol r) const = 0;
  virtual std::uint32_t RuleFrequency(TSymbol r) const = 0;
  // The symbols of the working list walked from the head.
  virtual std::vector<TSymbol> WorkingList() const = 0;
  virtual double Seconds() const = 0;
  virtual const std::string &StepText() const = 0;

  // The parts of K: the run-length costs of the working list and the rules.
  // An engine may cost its list where it lies, without a copy.
  virtual std::uint64_t SequenceCost() const;
  std::uint64_t RuleCost(TSymbol rule) const;
  std::uint64_t RulesCost() const;

  // Reports; lines end with CR LF.
  std::string GetAlphabetText() const;
  std::string SymbolText(TSymbol s) const;
  std::string GetGrammarSequence() const;
  // Seconds in the general format and " seconds"; the locale's decimal
  // separator unless one is given.
  std::string GetTimeText() const;
  std::string GetTimeText(const std::string &decimalSeparator) const;
  std::string RuleText(TSymbol r) const;
  std::string RulesText() const;
  std::string RulesFrequencyText(bool showExpansion) const;
  std::string ExpandSymbol(TSymbol s) const;
};
