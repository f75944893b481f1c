// SPDX-License-Identifier: MIT
#pragma once

#include "core/Failure.h"
#include "core/Progress.h"
#include "core/Sequences.h"
#include "grammar/GrammarResults.h"
#include "grammar/RunPosition.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A node of the working list: its input position.
using TNodeIndex = std::uint32_t;
constexpr TNodeIndex NoNode = 0xFFFFFFFFu;

struct TRecNode {
  TSymbol Symbol = 0;
  TNodeIndex Previous = 0;
  TNodeIndex Next = 0;
};

// One rule; the rule number is its index in the rule table.
struct TRecRule {
  std::vector<TSymbol> Symbols; // right-hand side
  std::uint32_t Frequency = 0;  // occurrences counted when the rule was made
};

struct TRecPair {
  TSymbol First = 0;
  TSymbol Second = 0;
  std::uint32_t Occurrences = 0;
};

// A candidate of the subsequence phase: a pair counted twice, grown while
// both occurrences agree.
struct TRecSubSequence {
  std::vector<TSymbol> Symbols;
  TNodeIndex Position1 = NoNode; // node where the first occurrence starts
  TNodeIndex Position2 = NoNode; // node where the second occurrence starts
};

// The grammar engine: compresses a sequence into a grammar, first by
// replacing the most frequent pair while some pair occurs 3 times or more,
// then the longest subsequence that occurs twice, and measures the result as
// the grammatical complexity K. Every report reads what this object's most
// recent run left. The pair table is rebuilt and searched linearly at every
// step: this is the reference form other engines are checked against.
class TGrammar : public TGrammarResults {
public:
  // Date-time stamps of the last run, in days; EndTime only after a success.
  double StartTime = 0;
  double EndTime = 0;

  TGrammar() = default;

  // Write a step block for every compression step of later runs.
  void SetStepByStep(bool flag) { FStepByStep = flag; }
  bool GetStepByStep() const { return FStepByStep; }
  // Receives the phase and step texts (panel 0 "Grammar Complexity", panel 1
  // the phase, panel 2 "Step N, Sequence Length L") and the position of the
  // run (out of TRunPosition::Total); not owned, may be null.
  void SetProgress(TProgress *progress) { FProgress = progress; }

  // Compresses the sequence and sets K; false, with K untouched, when the
  // sequence has fewer than 2 symbols, or with Failure set when the engine
  // could not build the grammar.
  bool Run(const TSequence &sequence, std::uint64_t &K);
  bool Run(const TSequence &sequence);
  TOutcome Failure;
  // Whether the most recent run succeeded, and its K (0 otherwise).
  bool Succeeded() const override { return FSucceeded; }
  std::uint64_t GetK() const override { return FK; }

  // The engine's steps, public so that a state can be built directly and
  // another engine checked against each of them.
  void ResetState();
  bool LoadSequence(const TSequence &sequence);
  // A working list of arbitrary symbols over `terminalAlphabet` (terminal
  // rules included when `addTerminalRules`); false for fewer than 2 symbols.
  bool LoadSymbols(const std::vector<TSymbol> &symbols, const std::vector<std::uint8_t> &terminalAlphabet,
                   bool addTerminalRules = true);
  TSymbol AddRule(std::uint32_t frequency, const std::vector<TSymbol> &symbols);
  void CountPair(TSymbol first, TSymbol second);
  void CountPairs();
  TRecPair MostFrequentPair() const;
  void ReplacePair(TSymbol r);
  // The next occurrence of (a, b) from `start`, or NoNode.
  TNodeIndex FindPair(TNodeIndex start, TSymbol a, TSymbol b) const;
  // Builds the candidates and returns the index of the longest (0 if none).
  std::size_t FindSubsequences();
  TNodeIndex SkipNodes(TNodeIndex x, std::uint64_t k) const;
  void ReplaceSubsequence(TSymbol r, const TRecSubSequence &candidate);
  // Both phases on the loaded state; the step counter starts at 0.
  void Compress();

  // The grammar the most recent run left (see TGrammarResults for its reports).
  std::uint32_t GetTerminalCount() const override { return FTerminalCount; }
  std::string TerminalText(TSymbol t) const override {
    return std::string(1, static_cast<char>(FTerminalAlphabet[t]));
  }
  const std::vector<std::uint8_t> &TerminalAlphabet() const { return FTerminalAlphabet; }
  std::uint32_t RuleCount() const override { return static_cast<std::uint32_t>(FRules.size()); }
  std::span<const TSymbol> RuleSymbols(TSymbol r) const override { return FRules[r].Symbols; }
  std::uint32_t RuleFrequency(TSymbol r) const override { return FRules[r].Frequency; }
  std::vector<TSymbol> WorkingList() const override;
  double Seconds() const override { return FSeconds; }
  const std::string &StepText() const override { return FStepText; }

  // The texts of the step-by-step report; lines end with CR LF.
  std::string PairsText() const;
  std::string SubsequencesText() const;
  void WriteStep(std::uint64_t step, TSymbol r);

  // The engine's state.
  const std::vector<TRecNode> &Nodes() const { return FNodes; }
  const std::vector<TRecRule> &Rules() const { return FRules; }
  const std::vector<TRecPair> &Pairs() const { return FPairs; }
  const std::vector<TRecSubSequence> &Subsequences() const { return FSubsequences; }
  std::uint32_t LiveLength() const { return FLiveLength; }
  // Number of steps the last compression took (pair and subsequence phase).
  std::uint64_t StepCount() const { return FStep; }

private:
  bool buildList(std::size_t n);
  void status(int panel, const std::string &text) const;
  void stepStatus();
  void pairPhase(TRecPair &best);
  void subsequencePhase(TRecPair best);

  std::vector<std::uint8_t> FTerminalAlphabet;
  std::vector<TRecNode> FNodes;
  std::vector<TRecRule> FRules;
  std::vector<TRecPair> FPairs;
  std::vector<TRecSubSequence> FSubsequences;
  std::uint32_t FLiveLength = 0;
  std::uint32_t FTerminalCount = 0;
  std::vector<TSymbol> FBuffer; // right-hand side being built
  bool FStepByStep = false;
  TProgress *FProgress = nullptr;
  std::string FStepText;
  std::uint64_t FStep = 0;
  std::uint64_t FK = 0;
  bool FSucceeded = false;
  double FSeconds = 0;
  TRunPosition FPosition;
};
