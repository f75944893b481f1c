#pragma once

#include <cstdint>
#include <string>

// What the reports of a grammar run read, whichever engine ran it.
class TGrammarResults {
public:
  virtual ~TGrammarResults() = default;
  virtual bool Succeeded() const = 0;
  virtual std::uint64_t GetK() const = 0;
  virtual std::uint32_t GetTerminalCount() const = 0;
  virtual std::string GetAlphabetText() const = 0;
  virtual std::string GetGrammarSequence() const = 0;
  virtual double Seconds() const = 0;
  virtual std::string GetTimeText(const std::string &decimalSeparator) const = 0;
  virtual std::string RulesText() const = 0;
  virtual std::string RulesFrequencyText(bool showExpansion) const = 0;
  virtual const std::string &StepText() const = 0;
};
