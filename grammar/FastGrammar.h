// SPDX-License-Identifier: MIT
#pragma once

#include "core/Failure.h"
#include "core/Progress.h"
#include "core/Sequences.h"
#include "grammar/GrammarCalc.h"
#include "grammar/GrammarResults.h"
#include "grammar/ReservedWords.h"
#include "grammar/RunPosition.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The grammar engine without rescans: the same rules in the same order, the
// same working list and K as TGrammar, for every input, in time close to
// linear in the input length.
//
// Scan phase: while every symbol fits a byte and the most frequent pair
// occurs at least once in 2048 nodes (and once for every 64 pairs of
// symbols, as its choice looks at them all), the list is one byte a node
// and a step rewrites it in one pass (TScanPass), two vectors of nodes at a
// time, moving the stretches between occurrences as blocks. The counts of all pairs live in
// a 256 x 256 table, corrected around each rewritten occurrence from the
// lengths of the runs of equal symbols there; the winner is the most
// frequent pair whose first adjacency comes first (a pair's first adjacency
// is always counted). Where the choices of the next steps are already
// certain (pairs of other symbols counted more than any count the pass can
// leave among the symbols it touches), up to four steps share one pass:
// their rewrites never meet. The node table below is made from the list
// the phase leaves, so it is only as long as the list then is, and the pair
// phase starts from its counts. Cost per step: the list's length in byte
// moves, plus the rewritten occurrences. An alphabet wider than a byte
// (integer input) goes to the node table at once.
//
// Working list: one array of node slots; an unlinked node has the top bit set
// and the first and last slot of each gap hold each other's node number, so
// Next and Previous cost O(1). Node numbers follow the sequence order; once
// 60 % of the nodes are gone the live ones move together (O(live nodes)),
// which keeps neighbours on shared cache lines.
//
// Pair phase: beside its symbol each node holds the record of the pair it
// starts while that occurrence is counted (the non-overlapping ones of each
// run): a slot is a 32-bit symbol and a 24-bit record number, 7 bytes at
// any byte address (both read and written within the slot, so that a
// store to one slot never delays a read of the next), and becomes 8 bytes,
// converted in place, once more than 2^24 - 1 records are needed; only
// the symbols, 4 bytes, stay for the subsequence phase. Every pair counted
// 3 times or more has an array of its occurrences in sequence order; an
// occurrence taken away only clears the node's record
// number, so its entry goes stale and is skipped when the array is read.
// The occurrences a step makes are collected and copied into exact arrays at
// its end; when a run of equal symbols loses its first node, each counted
// pair of the run moves one node along into its own entry (found by a
// galloping search, O(log n)), which keeps the array in order. Pairs sit in
// buckets by count. When a bucket becomes the highest, its pairs are sorted
// once by first occurrence; pairs made later with that count wait in a small
// heap, so the winner of a tie is the pair that appears first. Pairs counted
// fewer than 3 times are dropped: counts of old pairs only fall. Cost: O(1)
// expected per rewritten occurrence and per entry, plus the sorts of the
// buckets, O(n log n) at worst.
//
// Subsequence phase: every pair counted twice keeps its two occurrences.
// They are found by sorting the counted pairs into partitions by hash, in
// two walks of the list; each partition is counted in a table that stays in
// cache. Candidates wait in a heap by an upper bound of their length, found at the
// start from the candidate one node further along the same two occurrences
// (walking the list backwards), so all bounds cost O(list length). The top
// of the heap is grown exactly as the reference grows it; when the bound
// holds it is the longest candidate, the first among equals, otherwise it
// goes back with its true length. A rewrite never lengthens a candidate, so
// bounds stay bounds; pairs are recounted only in windows around the two
// rewritten occurrences. Cost per step: the rule's length, the windows, the
// growths measured and O(log candidates).
//
// Each object owns all of its state: several may run at once on different
// threads. This engine writes no step-by-step text.
class TFastGrammar : public TGrammarResults {
public:
  double StartTime = 0;
  double EndTime = 0;

  TFastGrammar() = default;

  // Receives the phase texts, and step texts and positions (out of
  // TRunPosition::Total) at most a few times a second.
  void SetProgress(TProgress *progress) { FProgress = progress; }

  // Opt-in cancellation: once *stop is true the run ends at its next step
  // (within a million nodes while a phase starts), and Run returns false
  // with Stopped() true, showing no message. Another thread may set the
  // flag; null (the default) never stops.
  void SetStop(const std::atomic<bool> *stop) { FStop = stop; }
  bool Stopped() const { return FStopped; }

  // How many pair records 7-byte node slots name before they widen to 8
  // bytes (at most 2^24 - 1); tests lower it to widen on short inputs.
  void SetNarrowRecordLimit(std::uint32_t records) { FNarrowRecords = std::min(records, 0xFFFFFFu); }
  // From which size of the node table in bytes (32 MB) a rewrite first
  // drops the stale entries of its pair and fetches the neighbours of the
  // rest ahead; tests lower it to take that way on short inputs.
  void SetDeepTableBytes(std::size_t bytes) { FDeepTable = bytes; }
  // Up to which size of the occurrence arrays in bytes (8 MB) a walk over
  // the nodes fills them straight, not a chunk at a time grouped by
  // record; tests lower it to group on short inputs.
  void SetDirectPlacementBytes(std::size_t bytes) { FDirectPlacement = bytes; }

  // False without a grammar; Failure then says why, unless the sequence
  // merely had fewer than 2 symbols or the run was stopped.
  bool Run(const TSequence &sequence, std::uint64_t &K);
  bool Run(const TSequence &sequence);
  // For a caller that needs the symbols no more: one byte a symbol, they
  // become the engine's first list instead of being copied (wider ones are
  // freed once copied), so they never add to the run's peak memory.
  // Count, Alphabet and the rest of the sequence stay.
  bool Run(TSequence &&sequence, std::uint64_t &K);
  bool Run(TSequence &&sequence);
  TOutcome Failure;
  bool Succeeded() const override { return FSucceeded; }
  std::uint64_t GetK() const override { return FK; }

  // The grammar the most recent run left (see TGrammarResults for its reports).
  std::uint32_t GetTerminalCount() const override { return FTerminalCount; }
  std::string TerminalText(TSymbol t) const override {
    return std::string(1, static_cast<char>(FTerminalAlphabet[t]));
  }
  const std::vector<std::uint8_t> &TerminalAlphabet() const { return FTerminalAlphabet; }
  std::uint32_t RuleCount() const override { return static_cast<std::uint32_t>(FRuleFrequency.size()); }
  std::span<const TSymbol> RuleSymbols(TSymbol r) const override;
  std::uint32_t RuleFrequency(TSymbol r) const override { return FRuleFrequency[r]; }
  std::vector<TSymbol> WorkingList() const override;
  // Walks the nodes: the list of a long input is tens of megabytes, which
  // a copy would take afresh from the system.
  std::uint64_t SequenceCost() const override;
  double Seconds() const override { return FSeconds; }
  const std::string &StepText() const override { return FStepText; }

  std::uint32_t LiveLength() const { return FLiveLength; }
  std::uint64_t StepCount() const { return FStep; }

private:
  struct TScanPhase;
  struct TPairPhase;
  struct TSubsequencePhase;

  bool run(const TSequence &sequence, TSymbolString *release);
  void reset();
  TSymbol addRule(std::uint32_t frequency, std::span<const TSymbol> symbols);
  void status(int panel, const std::string &text) const;
  void stepStatus();
  // Throws TStop once the stop flag is set.
  void checkStop() const;

  // Node slots: a live node holds its symbol; an unlinked node has the top
  // bit set, and the first and last slot of a gap hold each other's number.
  std::uint32_t next(std::uint32_t x) const;
  std::uint32_t prev(std::uint32_t x) const;
  void unlink(std::uint32_t y);
  // The symbols of the live nodes in list order.
  template <typename TVisit> void forEachLive(TVisit visit) const;
  bool live(std::uint32_t x) const { return (sym(x) & 0x80000000u) == 0; }
  // Slots are FSlotBytes apart, at any byte: words of the table alias
  // no member but 32-bit ones.
  typedef std::uint32_t TWord __attribute__((aligned(1)));
  std::uint8_t *slotAt(std::uint32_t x) const { return FTable.get() + std::size_t{x} * FSlotBytes; }
  std::uint32_t sym(std::uint32_t x) const { return *reinterpret_cast<const TWord *>(slotAt(x)); }
  void setSym(std::uint32_t x, std::uint32_t s) { *reinterpret_cast<TWord *>(slotAt(x)) = s; }
  // Gives the links of the pair phase 32 bits: 8-byte slots.
  void widenSlots();
  // Keeps only the symbols of the live nodes once the pair phase no longer
  // needs its links.
  void dropLinks();
  // Gives back the slots past FLength.
  void shrinkTable();

  struct TFree {
    void operator()(std::uint8_t *p) const;
  };
  // The node slots: each a 32-bit symbol, which the pair phase follows with
  // the link of the node to its pair's record, 24 bits (slots of 7 bytes)
  // until more records are needed, then 32 (8 bytes).
  std::unique_ptr<std::uint8_t[], TFree> FTable;
  // The scan phase's counts of pairs, by first symbol * 256 + second and a
  // row 256 for the pairs of no node. Kept from run to run and cleared only
  // in the rows of the symbols a run has, each as its symbol comes: a short
  // sequence has few, and clearing the whole table took a good part of its
  // run.
  std::unique_ptr<std::uint32_t[]> FPairCounts;
  // The pair and subsequence phases' workspace. A short run's stays for the
  // next run, whose phases then find its memory taken already, as when a
  // distance matrix runs one engine over many short sequences; a long
  // run's goes back to the system as the run ends.
  std::unique_ptr<TReservedWords> FWorkspace;
  std::size_t FSlotBytes = 4;
  std::uint32_t FNarrowRecords = 0xFFFFFFu;
  std::size_t FDeepTable = std::size_t{32} << 20;
  std::size_t FDirectPlacement = std::size_t{8} << 20;
  std::uint32_t FLength = 0;    // number of node slots
  std::uint32_t FFindLimit = 0; // FindPair never starts a pair at this node or later
  std::uint32_t FLiveLength = 0;
  std::vector<std::uint8_t> FTerminalAlphabet;
  std::uint32_t FTerminalCount = 0;
  std::vector<std::uint64_t> FRuleStart{0};
  std::vector<TSymbol> FRuleText;
  std::vector<std::uint32_t> FRuleFrequency;
  TProgress *FProgress = nullptr;
  const std::atomic<bool> *FStop = nullptr;
  bool FStopped = false;
  std::string FStepText;
  std::uint64_t FStep = 0;
  std::uint64_t FK = 0;
  bool FSucceeded = false;
  double FSeconds = 0;
  std::int64_t FLastStatus = 0;
  std::uint32_t FCheckedLength = 0; // the live length when the clock was last read
  std::uint64_t FPhaseStep = 0;     // the steps before the current phase
  TRunPosition FPosition;
};
