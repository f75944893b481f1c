// SPDX-License-Identifier: MIT
#include "grammar/GrammarCalc.h"

#include "core/Globals.h"

#include <cerrno>
#include <chrono>
#include <new>

namespace {

// The wall-clock time as a fraction of days since the system clock's epoch: 43,200 seconds after
// it gives 0.5.
double daysNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
}

} // namespace

// K is written only when the run succeeds, so after a false return the caller's variable still
// holds its old value.
bool TGrammar::Run(const TSequence &sequence, std::uint64_t &K) {
  if (!Run(sequence))
    return false;
  K = FK;
  return true;
}

// Runs the stages in a fixed order: loading sets the live length that the progress start reads,
// the terminal rules must exist before Compress adds others, and the cost is taken from the list
// and rules that Compress leaves. FK and FSeconds are zeroed first, so a failed run does not show
// the previous run's figures.
bool TGrammar::Run(const TSequence &sequence) {
  status(0, "Grammar Complexity");
  StartTime = daysNow();
  // The duration comes from the steady clock, which adjustments of the system time cannot move;
  // StartTime and EndTime are wall-clock stamps.
  auto started = std::chrono::steady_clock::now();
  FSucceeded = false;
  FK = 0;
  FSeconds = 0;
  ResetState();
  if (!LoadSequence(sequence)) {
    // Leave no stale module text behind for a sequence that did not run.
    status(0, "");
    return false;
  }
  FPosition.Start(FProgress, FLiveLength);
  // Terminal k gets rule number k, because the rules were just cleared. Rules made later are
  // therefore numbered from FTerminalCount up, and a rule's number serves directly as its symbol
  // in the list.
  for (std::uint32_t k = 0; k < FTerminalCount; ++k)
    AddRule(1, {k});
  FPosition.Loaded();
  Compress();
  FK = SequenceCost() + RulesCost();
  FSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EndTime = daysNow();
  FSucceeded = true;
  FPosition.End();
  status(0, "");
  status(1, "");
  status(2, "");
  return true;
}

void TGrammar::ResetState() {
  Failure.reset();
  FTerminalCount = 0;
  FLiveLength = 0;
  FTerminalAlphabet.clear();
  FNodes.clear();
  FRules.clear();
  FPairs.clear();
  FSubsequences.clear();
  FStepText.clear();
  FStep = 0;
}

// A sequence of fewer than 2 symbols returns false with Failure left clear; running out of memory
// returns false with Failure set by buildList.
bool TGrammar::LoadSequence(const TSequence &sequence) {
  ResetState();
  if (sequence.Count < 2 || !buildList(sequence.Count))
    return false;
  for (std::uint32_t i = 0; i < sequence.Count; ++i)
    FNodes[i].Symbol = sequence.Symbols[i];
  FTerminalAlphabet = sequence.Alphabet;
  FTerminalCount = static_cast<std::uint32_t>(sequence.Alphabet.size());
  return true;
}

bool TGrammar::LoadSymbols(const std::vector<TSymbol> &symbols,
                           const std::vector<std::uint8_t> &terminalAlphabet, bool addTerminalRules) {
  ResetState();
  // A length equal to NoNode still passes, since the highest node number is then one less and
  // NoNode stays free to mean "no such node".
  if (symbols.size() < 2 || symbols.size() > NoNode || !buildList(symbols.size()))
    return false;
  for (std::size_t i = 0; i < symbols.size(); ++i)
    FNodes[i].Symbol = symbols[i];
  FTerminalAlphabet = terminalAlphabet;
  FTerminalCount = static_cast<std::uint32_t>(terminalAlphabet.size());
  if (addTerminalRules)
    for (std::uint32_t k = 0; k < FTerminalCount; ++k)
      AddRule(1, {k});
  return true;
}

// Links n nodes into a ring: for n = 3 the Next links are 1, 2, 0 and the Previous links 2, 0, 1.
// Node 0 stays the head for the whole run, because a rewrite keeps the first node of each
// occurrence and unlinks only those after it. A Next of 0 thus marks the last node.
bool TGrammar::buildList(std::size_t n) {
  try {
    FNodes.resize(n);
  } catch (const std::bad_alloc &) {
    FNodes = {};
    Failure =
        FailureOf(ENOMEM, "Not enough memory to build the grammar of " + std::to_string(n) + " symbols");
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    FNodes[i].Next = static_cast<TNodeIndex>(i + 1 == n ? 0 : i + 1);
    FNodes[i].Previous = static_cast<TNodeIndex>(i == 0 ? n - 1 : i - 1);
  }
  FLiveLength = static_cast<std::uint32_t>(n);
  return true;
}

TSymbol TGrammar::AddRule(std::uint32_t frequency, const std::vector<TSymbol> &symbols) {
  FRules.push_back(TRecRule{symbols, frequency});
  return static_cast<TSymbol>(FRules.size() - 1);
}

// New pairs go to the end, so FPairs stays in order of first counted occurrence; MostFrequentPair
// relies on that order to settle ties.
void TGrammar::CountPair(TSymbol first, TSymbol second) {
  for (TRecPair &pair : FPairs)
    if (pair.First == first && pair.Second == second) {
      ++pair.Occurrences;
      return;
    }
  FPairs.push_back(TRecPair{first, second, 1});
}

void TGrammar::CountPairs() {
  FPairs.clear();
  if (FLiveLength < 2)
    return;
  TNodeIndex x = 0;
  bool skip = false;
  // There is one adjacency fewer than live nodes; stopping there keeps the link from the last node
  // back to the head from being counted as a pair.
  for (std::uint32_t k = 0; k + 1 < FLiveLength; ++k) {
    TNodeIndex y = FNodes[x].Next;
    TSymbol a = FNodes[x].Symbol, b = FNodes[y].Symbol;
    // In a run of equal symbols only non-overlapping pairs count.
    if (a != b) {
      CountPair(a, b);
      skip = false;
    } else if (skip) {
      // This adjacency shares a node with the one just counted. A run of three equal symbols so
      // counts one pair, and a run of four counts two.
      skip = false;
    } else {
      CountPair(a, b);
      skip = true;
    }
    x = y;
  }
}

TRecPair TGrammar::MostFrequentPair() const {
  if (FPairs.empty())
    return TRecPair{};
  const TRecPair *best = &FPairs[0];
  // The strict comparison keeps the earlier entry on a tie, so the pair that appears first in the
  // list wins.
  for (const TRecPair &pair : FPairs)
    if (pair.Occurrences > best->Occurrences)
      best = &pair;
  return *best;
}

// Rewrites from left to right, so in a run of equal symbols it takes the same non-overlapping
// pairs that CountPairs counted. The rule must already be in FRules, as the pair is read from
// there.
void TGrammar::ReplacePair(TSymbol r) {
  const TSymbol a = FRules[r].Symbols[0], b = FRules[r].Symbols[1];
  TNodeIndex x = 0;
  // A pair that ends with the last symbol of the list is never rewritten.
  for (std::uint64_t i = 0; i + 2 < FLiveLength; ++i) {
    TNodeIndex y = FNodes[x].Next;
    if (FNodes[x].Symbol == a && FNodes[y].Symbol == b) {
      FNodes[x].Symbol = r;
      FNodes[x].Next = FNodes[y].Next;
      FNodes[FNodes[x].Next].Previous = x;
      --FLiveLength;
      // Stepping past the new node keeps r from being matched again in this pass.
      x = FNodes[x].Next;
    } else {
      x = y;
    }
  }
}

TNodeIndex TGrammar::FindPair(TNodeIndex start, TSymbol a, TSymbol b) const {
  // The limit comes from the number of slots, which rewrites do not change, and not from the live
  // length. The size check keeps the unsigned subtraction from wrapping round.
  const std::uint64_t limit = FNodes.size() < 2 ? 0 : FNodes.size() - 2;
  // Node numbers increase along the list, so the walk ends at the first node
  // numbered n - 2 or more, and at the last node, whose successor is the head.
  for (TNodeIndex x = start; x < limit;) {
    TNodeIndex next = FNodes[x].Next;
    if (next == 0)
      return NoNode;
    if (FNodes[x].Symbol == a && FNodes[next].Symbol == b)
      return x;
    x = next;
  }
  return NoNode;
}

// Builds one candidate for each pair counted twice whose two occurrences can be found, and returns
// the index of the longest, the earliest among equals. With no candidates it returns 0, so the
// caller must check the index against the table's size. It reads FPairs, which must have been
// counted on the current list.
std::size_t TGrammar::FindSubsequences() {
  FSubsequences.clear();
  std::size_t best = 0;
  for (const TRecPair &pair : FPairs) {
    if (pair.Occurrences != 2)
      continue;
    TRecSubSequence candidate;
    candidate.Symbols = {pair.First, pair.Second};
    candidate.Position1 = FindPair(0, pair.First, pair.Second);
    if (candidate.Position1 == NoNode)
      continue;
    TNodeIndex e1 = FNodes[FNodes[candidate.Position1].Next].Next;
    // A second occurrence searched from the head again would be the first one.
    if (e1 == 0)
      continue;
    // Starting after the first occurrence keeps the two from sharing a node.
    candidate.Position2 = FindPair(e1, pair.First, pair.Second);
    if (candidate.Position2 == NoNode)
      continue;
    TNodeIndex e2 = FNodes[FNodes[candidate.Position2].Next].Next;
    // Grow while both occurrences agree, neither wraps to the head, and the
    // first stays clear of the second.
    while (FNodes[e1].Symbol == FNodes[e2].Symbol && e1 > candidate.Position1 && e2 > candidate.Position2 &&
           e1 < candidate.Position2) {
      candidate.Symbols.push_back(FNodes[e1].Symbol);
      e1 = FNodes[e1].Next;
      e2 = FNodes[e2].Next;
    }
    FSubsequences.push_back(std::move(candidate));
    if (FSubsequences.back().Symbols.size() > FSubsequences[best].Symbols.size())
      best = FSubsequences.size() - 1;
  }
  return best;
}

TNodeIndex TGrammar::SkipNodes(TNodeIndex x, std::uint64_t k) const {
  for (; k > 0; --k)
    x = FNodes[x].Next;
  return x;
}

// Each occurrence shrinks to its first node, so the list loses 2 * (length - 1) nodes. The
// positions must come from the current list, with the occurrences apart, as the nodes are not
// compared with the rule again.
void TGrammar::ReplaceSubsequence(TSymbol r, const TRecSubSequence &candidate) {
  const std::size_t length = FRules[r].Symbols.size();
  if (candidate.Symbols.size() != length)
    return;
  for (TNodeIndex p : {candidate.Position1, candidate.Position2}) {
    FNodes[p].Symbol = r;
    // The walk has to finish before this node's Next is overwritten, as it starts along that very
    // link.
    FNodes[p].Next = SkipNodes(p, length);
    FNodes[FNodes[p].Next].Previous = p;
    FLiveLength -= static_cast<std::uint32_t>(length - 1);
  }
}

void TGrammar::Compress() {
  FStep = 0;
  TRecPair best;
  pairPhase(best);
  subsequencePhase(best);
}

// Each round shortens the list, so the loop ends: of three or more counted occurrences at most one
// lies at the end and stays. On return best and FPairs describe the final list, which the next
// phase uses without recounting.
void TGrammar::pairPhase(TRecPair &best) {
  status(1, "Looking for pairs...");
  FBuffer.assign(2, 0);
  for (;;) {
    ++FStep;
    stepStatus();
    CountPairs();
    best = MostFrequentPair();
    if (best.Occurrences < 3)
      return;
    FBuffer[0] = best.First;
    FBuffer[1] = best.Second;
    TSymbol r = AddRule(best.Occurrences, FBuffer);
    // Written before the rewrite, so the step shows the list and the counts from which the rule
    // was chosen.
    if (FStepByStep)
      WriteStep(FStep, r);
    ReplacePair(r);
  }
}

// FStep already names the round in which the pair phase found nothing to replace. Candidates of
// only two symbols end the loop.
void TGrammar::subsequencePhase(TRecPair best) {
  FPosition.Subsequences(FStep);
  status(1, "Looking for large sub-sequences...");
  std::size_t b = FindSubsequences();
  while (best.Occurrences == 2 && b < FSubsequences.size() && FSubsequences[b].Symbols.size() > 2) {
    ++FStep;
    stepStatus();
    // The candidate table is rebuilt below; the rewrite needs this one.
    TRecSubSequence candidate = FSubsequences[b];
    TSymbol r = AddRule(2, candidate.Symbols);
    if (FStepByStep)
      WriteStep(FStep, r);
    ReplaceSubsequence(r, candidate);
    // The rewrite changes the adjacencies, so pairs are recounted before FindSubsequences reads
    // them. If none is counted twice any more, b is left stale, but the loop condition tests the
    // count first and ends.
    CountPairs();
    best = MostFrequentPair();
    if (best.Occurrences == 2)
      b = FindSubsequences();
  }
}

std::string TGrammar::PairsText() const {
  std::string text = "Freq\tPairs\r\n";
  for (const TRecPair &pair : FPairs)
    text +=
        std::to_string(pair.Occurrences) + "\t" + SymbolText(pair.First) + SymbolText(pair.Second) + "\r\n";
  return text;
}

std::string TGrammar::SubsequencesText() const {
  std::string text = "Freq\tSubsequences\r\n";
  // Every candidate grows from a pair counted exactly twice.
  for (const TRecSubSequence &candidate : FSubsequences) {
    text += "2\t";
    for (TSymbol s : candidate.Symbols)
      text += SymbolText(s);
    text += "\r\n";
  }
  return text;
}

void TGrammar::WriteStep(std::uint64_t step, TSymbol r) {
  FStepText += "STEP " + std::to_string(step) + ":\r\n";
  FStepText += "Sequence: " + GetGrammarSequence() + "\r\n";
  FStepText += "Subsequences: \r\n";
  // The rule's length tells the phases apart: pair rules have two symbols and subsequence rules
  // more than two.
  FStepText += FRules[r].Symbols.size() == 2 ? PairsText() : SubsequencesText();
  FStepText += "Rule: " + RuleText(r) + "\r\n";
}

std::vector<TSymbol> TGrammar::WorkingList() const {
  std::vector<TSymbol> symbols;
  symbols.reserve(FLiveLength);
  TNodeIndex x = 0;
  for (std::uint32_t i = 0; i < FLiveLength; ++i, x = FNodes[x].Next)
    symbols.push_back(FNodes[x].Symbol);
  return symbols;
}

void TGrammar::status(int panel, const std::string &text) const {
  if (FProgress)
    FProgress->Status(panel, text);
}

void TGrammar::stepStatus() {
  if (!FProgress)
    return;
  FProgress->Status(2, "Step " + std::to_string(FStep) + ", Sequence Length " + std::to_string(FLiveLength));
  // Until the first rule beyond the terminals exists, both frequencies are reported as 0;
  // afterwards they are those of the first and the newest such rule.
  const bool pairs = FRules.size() > FTerminalCount;
  FPosition.Step(FStep, FLiveLength, pairs ? FRules[FTerminalCount].Frequency : 0,
                 pairs ? FRules.back().Frequency : 0);
}
