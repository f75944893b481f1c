// SPDX-License-Identifier: MIT
#include "grammar/FastGrammar.h"

#include "grammar/ReservedWords.h"
#include "grammar/RunsCost.h"
#include "grammar/ScanPass.h"

#include "core/Globals.h"
#include "core/Prefault.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

namespace {

constexpr std::uint32_t GapBit = 0x80000000u;
constexpr std::uint32_t None = 0xFFFFFFFFu;
// Counts from n / 64 (at most this) on share the last bucket, which is
// searched linearly: it never holds more than 64 pairs, or n / HighCount.
constexpr std::uint32_t HighCount = 65536;
constexpr std::uint32_t UnknownLength = 0xFFFFFFFFu;
constexpr std::uint32_t NoArray = 0xFFFFFFFFu;
// The largest workspace an engine keeps from one run to the next (4 MB).
constexpr std::size_t KeptWorkspaceWords = std::size_t{1} << 20;

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }

// The multiplier of the pair hashes.
constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15ull;

double daysNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
}

std::int64_t millisecondsNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Open addressing with linear probing keyed by a pair; deletion shifts the
// following entries back, so lookups never meet tombstones.
template <typename TValue> class TPairMap {
public:
  static constexpr std::uint64_t Empty = ~std::uint64_t{0};

  explicit TPairMap(std::size_t expected = 16) { rehash(expected); }
  TPairMap(const TPairMap &) = delete;
  TPairMap &operator=(const TPairMap &) = delete;

  TValue *find(std::uint64_t key) {
    for (std::size_t i = home(key);; i = (i + 1) & FMask) {
      if (FSlots[i].key == key)
        return &FSlots[i].value;
      if (FSlots[i].key == Empty)
        return nullptr;
    }
  }

  // The value of a key not in the map yet.
  TValue &insert(std::uint64_t key, const TValue &value) {
    if ((FSize + 1) * 2 > FMask + 1)
      rehash(FMask + 1);
    std::size_t i = home(key);
    while (FSlots[i].key != Empty)
      i = (i + 1) & FMask;
    FSlots[i] = TSlot{key, value};
    ++FSize;
    return FSlots[i].value;
  }

  void erase(std::uint64_t key) {
    std::size_t i = home(key);
    while (FSlots[i].key != key) {
      if (FSlots[i].key == Empty)
        return;
      i = (i + 1) & FMask;
    }
    for (std::size_t j = i;;) {
      j = (j + 1) & FMask;
      if (FSlots[j].key == Empty)
        break;
      std::size_t k = home(FSlots[j].key);
      // Entry j stays when its home lies cyclically in (i, j].
      if (i <= j ? (i < k && k <= j) : (i < k || k <= j))
        continue;
      FSlots[i] = FSlots[j];
      i = j;
    }
    FSlots[i].key = Empty;
    --FSize;
  }

  template <typename TVisit> void forEach(TVisit visit) {
    for (std::size_t i = 0; i <= FMask; ++i)
      if (FSlots[i].key != Empty)
        visit(FSlots[i].value);
  }

  // Room for `expected` entries at most half full. The slots go into
  // `room` where they fit, memory the caller owns for as long as the map
  // is used and which holds no slots of the map yet, else into memory of
  // the map's own; a map that outgrows its room moves into memory of its
  // own.
  void rehash(std::size_t expected, std::span<std::uint32_t> room = {}) {
    std::size_t capacity = 16;
    while (capacity < expected * 2 + 2)
      capacity *= 2;
    std::vector<TSlot> owned;
    TSlot *slots;
    if (capacity * sizeof(TSlot) <= room.size_bytes() &&
        reinterpret_cast<std::uintptr_t>(room.data()) % alignof(TSlot) == 0) {
      slots = reinterpret_cast<TSlot *>(room.data());
      std::uninitialized_fill_n(slots, capacity, TSlot{Empty, TValue{}});
    } else {
      owned.assign(capacity, TSlot{Empty, TValue{}});
      slots = owned.data();
    }
    TSlot *const old = FSlots;
    const std::size_t oldCapacity = old ? FMask + 1 : 0;
    std::swap(owned, FOwned);
    FSlots = slots;
    FMask = capacity - 1;
    FShift = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    FSize = 0;
    for (std::size_t i = 0; i < oldCapacity; ++i)
      if (old[i].key != Empty)
        insert(old[i].key, old[i].value);
  }

private:
  // Key and value side by side: one cache line per probe.
  struct TSlot {
    std::uint64_t key;
    TValue value;
  };
  static_assert(std::is_trivially_copyable_v<TSlot>);

  std::size_t home(std::uint64_t key) const { return static_cast<std::size_t>((key * Golden) >> FShift); }

  TSlot *FSlots = nullptr;
  std::vector<TSlot> FOwned; // the slots, unless they lie in the caller's room
  std::size_t FMask = 0;
  unsigned FShift = 60;
  std::size_t FSize = 0;
};

} // namespace

// ---------------------------------------------------------------------------
// Scan phase

// While the most frequent pair is dense (one occurrence in every few dozen
// nodes) and every symbol fits a byte, a step rewrites the list in one pass
// over a byte a node: its stretches between occurrences move as blocks, and
// the counts change only around each rewritten occurrence. Following each
// occurrence through the node table costs more there, and the first steps
// of a long input are the ones that rewrite most of it.
struct TFastGrammar::TScanPhase {
  // A step rewrites the list while its pair occurs once in this many nodes
  // or more often: a pass costs about what following the occurrences of a
  // pair this sparse does, and the node table made after it is smaller.
  static constexpr std::uint32_t Density = 2048;
  // Nor while the choice, which looks at every pair of symbols, costs more
  // than following the occurrences: at most this many pairs an occurrence.
  static constexpr std::uint32_t PairsPerOccurrence = 64;

  TFastGrammar &g;
  std::vector<std::uint8_t> list;
  // The engine's table of pair counts (FPairCounts).
  std::uint32_t *counts;
  // The input's second last node is still in the list, just before its last.
  bool secondLastLive = true;

  explicit TScanPhase(TFastGrammar &grammar) : g(grammar) {
    if (!g.FPairCounts)
      g.FPairCounts.reset(new std::uint32_t[257 * 256]);
    counts = g.FPairCounts.get();
    std::fill_n(counts + 256 * 256, 256, 0);
    // A wider alphabet never uses the table.
    for (std::uint32_t s = 0; s < std::min<std::size_t>(g.FRuleFrequency.size(), 256); ++s)
      clearSymbol(s);
  }

  std::uint32_t &count(std::uint32_t s, std::uint32_t t) { return counts[s * 256 + t]; }

  // The pairs that begin with a new symbol. Those that end with it lie in
  // the rows of the symbols before it, each cleared whole when it came.
  void clearSymbol(std::uint32_t r) { std::fill_n(counts + r * 256, 256, 0); }

  // The list: the symbols handed over, or a copy of them.
  void load(std::vector<std::uint8_t> &&symbols, std::uint32_t n) {
    list = std::move(symbols);
    list.resize(n);
    countPairs();
  }
  template <typename TSymbols> void load(const TSymbols &symbols, std::uint32_t n) {
    list.resize(n);
    std::transform(symbols.begin(), symbols.begin() + n, list.begin(),
                   [](auto s) { return static_cast<std::uint8_t>(s); });
    countPairs();
  }

  void countPairs() {
    const std::uint32_t n = static_cast<std::uint32_t>(list.size());
    const std::uint8_t *symbols = list.data();
    std::uint32_t *pairs = counts;
    std::uint32_t skip = 0, b = symbols[0];
    // A million nodes at a time, the stop checked between them: within a
    // block the state of the runs stays in registers.
    for (std::uint32_t from = 1; from < n; from += std::min(n - from, 1u << 20)) {
      g.checkStop();
      const std::uint32_t to = from + std::min(n - from, 1u << 20);
      std::uint32_t s = skip, last = b;
      for (std::uint32_t x = from; x < to; ++x) {
        const std::uint32_t a = last;
        last = symbols[x];
        // In a run of equal symbols every second pair counts.
        const std::uint32_t same = a == last;
        const std::uint32_t counted = 1 - (same & s);
        s = same & counted;
        pairs[a * 256 + last] += counted;
      }
      skip = s;
      b = last;
    }
  }

  // The pair of the next step, or false when the node table takes over.
  bool select(std::uint32_t &a, std::uint32_t &b) {
    const std::uint32_t symbols = static_cast<std::uint32_t>(g.FRuleFrequency.size());
    if (symbols >= 256)
      return false;
    std::uint32_t best = 0;
    for (std::uint32_t s = 0; s < symbols; ++s)
      for (std::uint32_t t = 0; t < symbols; ++t)
        best = std::max(best, count(s, t));
    if (best < 3 || std::uint64_t{best} * Density < list.size() ||
        std::uint64_t{best} * PairsPerOccurrence < std::uint64_t{symbols} * symbols)
      return false;
    // The pair that appears first among the most frequent: a pair's first
    // adjacency is always counted, even in a run.
    for (std::size_t k = 0;; ++k)
      if (count(list[k], list[k + 1]) == best) {
        a = list[k];
        b = list[k + 1];
        return true;
      }
  }

  // The pairs of one pass: each the choice of the step after the one before
  // it, and none sharing a symbol with another, so that their rewrites do
  // not meet and may be done together.
  TScanPass pass;

  // Adds the choices of the following steps that are already certain: a
  // pair of no symbol the pass rewrites keeps its count, and every other
  // count after the pass is at most the count of a pair that shares a
  // symbol with the pass and is not rewritten, or of a rewritten pair of
  // two equal symbols (aaa becomes ra). A pair counted more than all of
  // these, and more than every other such pair, is the next step's.
  void extend() {
    const std::uint32_t symbols = static_cast<std::uint32_t>(g.FRuleFrequency.size());
    bool touched[256] = {};
    touched[pass.Firsts[0]] = touched[pass.Seconds[0]] = true;
    while (pass.Pairs < TScanPass::MostPairs && symbols + pass.Pairs < 256) {
      std::uint32_t bound = 1;
      for (std::uint32_t k = 0; k < pass.Pairs; ++k)
        if (pass.Firsts[k] == pass.Seconds[k])
          bound = std::max(bound, count(pass.Firsts[k], pass.Seconds[k]));
      std::uint32_t best = 0, bestFirst = 0, bestSecond = 0;
      bool unique = false;
      for (std::uint32_t s = 0; s < symbols; ++s)
        for (std::uint32_t t = 0; t < symbols; ++t) {
          const std::uint32_t c = count(s, t);
          if (touched[s] || touched[t]) {
            bool chosen = false;
            for (std::uint32_t k = 0; k < pass.Pairs; ++k)
              chosen |= pass.Firsts[k] == s && pass.Seconds[k] == t;
            if (!chosen)
              bound = std::max(bound, c);
          } else if (c > best) {
            best = c;
            bestFirst = s;
            bestSecond = t;
            unique = true;
          } else if (c == best) {
            unique = false;
          }
        }
      if (!unique || best <= bound || best < 3 || std::uint64_t{best} * Density < list.size() ||
          std::uint64_t{best} * PairsPerOccurrence < std::uint64_t{symbols} * symbols)
        return;
      pass.Firsts[pass.Pairs] = bestFirst;
      pass.Seconds[pass.Pairs] = bestSecond;
      touched[bestFirst] = touched[bestSecond] = true;
      ++pass.Pairs;
    }
  }

  void rewrite() {
    bool lastTaken = false;
    list.resize(RewriteScanPass(pass, list.data(), list.size(), counts, lastTaken));
    if (lastTaken)
      secondLastLive = false;
  }

  void run() {
    while (select(pass.Firsts[0], pass.Seconds[0])) {
      pass.Pairs = 1;
      extend();
      g.checkStop();
      for (std::uint32_t k = 0; k < pass.Pairs; ++k) {
        ++g.FStep;
        g.stepStatus();
        const TSymbol rhs[2] = {pass.Firsts[k], pass.Seconds[k]};
        pass.Rules[k] = g.addRule(count(pass.Firsts[k], pass.Seconds[k]), rhs);
        clearSymbol(pass.Rules[k]);
      }
      rewrite();
      g.FLiveLength = static_cast<std::uint32_t>(list.size());
    }
  }
};

// ---------------------------------------------------------------------------
// Pair phase

struct TFastGrammar::TPairPhase {
  enum TState : std::uint8_t { InBucket, InTop, Chosen, Fresh, Free };

  // What a rewrite reads and writes of the pairs around an occurrence: 16
  // bytes, four to a cache line, so that more of them stay in cache.
  struct TRec {
    TSymbol a = 0, b = 0;
    std::uint32_t count = 0; // counted occurrences
    TState state = Free;
  };
  // The rest of a record, for the pairs chosen, sorted or moved.
  struct TRest {
    // Offset of the occurrence array in the arena, NoArray while the pair is
    // fresh; the two words before it hold the owner and the array's size.
    std::uint32_t at = NoArray;
    std::uint32_t head = 0; // no counted occurrence before this entry
    std::uint32_t serial = 0;
  };
  struct TEntry { // a pair of the highest count, valid while its serial holds
    std::uint32_t first, id, serial;
  };

  TFastGrammar &g;
  std::uint32_t lastNode;
  // The link of a node whose occurrence is not counted: all ones of the
  // link's width, which no record reaches.
  std::uint32_t notListed = 0xFFFFFFu;
  const std::uint32_t *initialCounts;
  std::vector<TRec> recs;
  std::vector<TRest> rests;
  std::vector<std::uint32_t> freeRecs;
  // The occurrence arrays, each in sequence order. An array never grows: the
  // occurrences a step makes are collected first and copied at its end.
  // Bounded by what the phase can ever append (ArenaWords), and by what
  // 32-bit offsets reach. The run's workspace: the subsequence phase takes
  // the memory next.
  TReservedWords &arena;
  const std::size_t arenaWords;
  std::size_t arenaUsed = 0, arenaGarbage = 0;
  std::size_t arenaLimit = 0; // compacted before it grows past this
  std::size_t arenaTaken = 0; // words prefaulted
  bool renumbering = false;   // the arrays are being made anew
  // Buckets by count. A pair stays in the bucket of a higher count it had
  // until that bucket comes to the top, where it moves down: counts only
  // fall, so nothing is ever chosen from the wrong bucket. A bucket is an
  // array, not a list through the records: its records are fetched ahead.
  const std::uint32_t high; // the last bucket, for this count and more
  std::uint32_t top;        // no bucket above it holds a pair
  std::vector<std::vector<std::uint32_t>> buckets;
  std::vector<std::uint32_t> sifted; // the bucket being sifted
  std::uint32_t current = 0;         // the count being worked off, 0 if none
  std::vector<TEntry> sorted, heap;
  std::size_t sortedAt = 0;
  std::uint32_t serial = 0;
  // The pairs of the current step, all with the new rule r: (s, r) and (r, s),
  // by the other symbol and its side. A rewrite makes at most two of them,
  // so their table is only as large as the step needs and stays in cache;
  // a slot counts only with the step's stamp, so it is never cleared.
  TSymbol rule = None;
  struct TNewPair {
    std::uint32_t key = 0, stamp = 0, id = None;
  };
  std::vector<TNewPair> newPairs;
  std::uint32_t newMask = 0, newStamp = 0;
  unsigned newShift = 32;
  std::vector<std::uint32_t> fresh;
  // The nodes the step rewrote, in sequence order: its new pairs lie at
  // them and at the nodes before them. One buffer, whose room is reserved
  // but touched only where written, and no buffer per pair: the first steps
  // make millions of occurrences.
  std::vector<std::uint32_t> rewritten;
  // In a deep table the step notes its new occurrences instead, with their
  // pairs, as its rewrites make them: by its end the nodes' lines have left
  // the cache, and reading them again took more than these writes (at 10^8
  // random symbols the pair phase 2.94 -> 2.79 s, mean of eight paired
  // runs). Twice the bytes of `rewritten` an occurrence, so only for steps
  // of up to MostNoted occurrences.
  struct TNoted {
    std::uint32_t id, node;
  };
  static constexpr std::uint32_t MostNoted = 1u << 20;
  std::vector<TNoted> noted;
  bool noting = false;

  // `counts`: how often each pair of the list is counted, by first symbol
  // * 256 + second, as the scan phase leaves them; null without it.
  TPairPhase(TFastGrammar &grammar, const std::uint32_t *counts, TReservedWords &workspace)
      : g(grammar), lastNode(grammar.FLength - 1), initialCounts(counts), arena(workspace),
        arenaWords(std::min<std::size_t>(workspace.size(), NoArray)),
        high(std::clamp(grammar.FLength / 64, 4u, HighCount)), top(high - 1), buckets(high + 1) {
    // Room for records for an eighth of the nodes, touched only where
    // written: inputs of a million symbols and more take 2 to 8 in a
    // hundred (shorter ones more, which then grow as before). Each growth
    // of a long run's records copied them all to memory taken afresh.
    recs.reserve(grammar.FLength / 8);
    rests.reserve(grammar.FLength / 8);
  }

  // What the arrays of a list of `length` nodes can ever take: the first
  // counted pairs, two new occurrences a rewrite and two words a new array
  // of 3 or more.
  static std::size_t ArenaWords(std::uint32_t length) { return std::size_t{length} * 5 + (1u << 18); }

  // Beside each node's symbol: the record of the pair it starts while that
  // occurrence is counted, else notListed. Once the pair stops being
  // tracked the number goes stale; the record's symbols tell. Read and
  // written within the slot: a word reaching into the next slot would wait
  // for a store to it.
  typedef std::uint16_t THalf __attribute__((aligned(1)));
  std::uint32_t link(std::uint32_t x) const {
    return *reinterpret_cast<const TWord *>(g.slotAt(x) + g.FSlotBytes - 4) >> (8 * (8 - g.FSlotBytes));
  }
  void setLink(std::uint32_t x, std::uint32_t id) {
    std::uint8_t *at = g.slotAt(x) + 4;
    if (g.FSlotBytes == 8) {
      *reinterpret_cast<TWord *>(at) = id;
    } else {
      *reinterpret_cast<THalf *>(at) = static_cast<std::uint16_t>(id);
      *reinterpret_cast<THalf *>(at + 1) = static_cast<std::uint16_t>(id >> 8);
    }
  }

  std::uint32_t *occurrences(std::uint32_t id) { return arena.data() + rests[id].at; }
  std::uint32_t arraySize(std::uint32_t id) const { return arena.data()[rests[id].at - 1]; }

  std::uint32_t bucketOf(std::uint32_t count) const { return std::min(count, high); }

  // The arrays fill the arena up to its limit before it grows again, so
  // the memory up to the limit is taken from the system at once.
  void raiseLimit(std::size_t words) {
    arenaLimit = words;
    if (arenaLimit > arenaTaken) {
      PrefaultForWriting(arena.data() + arenaTaken, (arenaLimit - arenaTaken) * sizeof(std::uint32_t));
      arenaTaken = arenaLimit;
    }
  }

  // Room for an array of `size` entries owned by `id`.
  std::uint32_t allocate(std::uint32_t id, std::uint32_t size) {
    const std::size_t need = std::size_t{size} + 2;
    if (arenaUsed + need > arenaLimit) {
      // Memory is touched up to the limit: it grows only when a compaction
      // would win back little. Each compaction moves every live entry, so
      // it waits for an eighth of garbage. Stale entries stay until their
      // arrays go or the nodes move together: finding them costs a pass
      // over the nodes with a random access each, more than they cost.
      if (!renumbering && (arenaGarbage * 8 >= arenaUsed || arenaUsed + need > arenaWords))
        compact();
      if (arenaUsed + need > arenaWords)
        throw std::bad_alloc();
      if (arenaUsed + need > arenaLimit)
        raiseLimit(std::min(arenaWords, std::max(arenaLimit + arenaLimit / 8, arenaUsed + need)));
    }
    arena.data()[arenaUsed] = id;
    arena.data()[arenaUsed + 1] = size;
    arenaUsed += need;
    return static_cast<std::uint32_t>(arenaUsed - size);
  }

  void release(std::uint32_t id) {
    if (rests[id].at != NoArray)
      arenaGarbage += std::size_t{arraySize(id)} + 2;
    rests[id].at = NoArray;
  }

  // Slides the arrays still owned to the front, in place.
  void compact() {
    std::size_t to = 0;
    for (std::size_t from = 0; from < arenaUsed;) {
      const std::uint32_t owner = arena.data()[from];
      const std::size_t length = std::size_t{arena.data()[from + 1]} + 2;
      TRest &p = rests[owner];
      if (recs[owner].state != Free && p.at == from + 2) {
        if (to != from)
          std::copy(arena.data() + from, arena.data() + from + length, arena.data() + to);
        p.at = static_cast<std::uint32_t>(to + 2);
        to += length;
      }
      from += length;
    }
    arenaUsed = to;
    arenaGarbage = 0;
  }

  // The first counted occurrence; a pair with a count has one.
  std::uint32_t firstOf(std::uint32_t id) {
    TRest &p = rests[id];
    const std::uint32_t *occ = occurrences(id);
    while (link(occ[p.head]) != id)
      ++p.head;
    return occ[p.head];
  }

  void bucketLink(std::uint32_t id) {
    TRec &p = recs[id];
    buckets[bucketOf(p.count)].push_back(id);
    p.state = InBucket;
  }

  std::uint32_t newRec(TSymbol a, TSymbol b) {
    std::uint32_t id;
    if (!freeRecs.empty()) {
      id = freeRecs.back();
      freeRecs.pop_back();
    } else {
      id = static_cast<std::uint32_t>(recs.size());
      if (id == g.FNarrowRecords && g.FSlotBytes == 7) {
        g.widenSlots();
        notListed = None;
      }
      recs.emplace_back();
      rests.emplace_back();
    }
    recs[id] = TRec{a, b};
    rests[id] = TRest{};
    return id;
  }

  // A pair counted fewer than 3 times can never be chosen again. The links
  // of its last occurrences go stale.
  void untrack(std::uint32_t id) {
    release(id);
    recs[id].state = Free;
    freeRecs.push_back(id);
  }

  // A pair waiting at the top leaves it when its count falls.
  void countFell(std::uint32_t id) {
    TRec &p = recs[id];
    if (p.state != InTop)
      return;
    if (p.count >= 3)
      bucketLink(id);
    else
      untrack(id);
  }

  // The record counting the occurrence of (s, t) at u, if any.
  std::uint32_t countedAt(std::uint32_t u, TSymbol s, TSymbol t) {
    const std::uint32_t id = link(u);
    if (id == notListed)
      return None;
    const TRec &p = recs[id];
    if (p.state == Free || p.a != s || p.b != t)
      return None;
    return id;
  }

  // The occurrence of (s, t) at u is gone.
  template <bool Deep> void removeAt(std::uint32_t u, TSymbol s, TSymbol t) {
    const std::uint32_t id = countedAt(u, s, t);
    if (id == None)
      return;
    assert(recs[id].state != Chosen);
    // A new pair taken away again in its step lies at the node rewritten
    // just before, the last occurrence noted.
    if (Deep && noting && recs[id].state == Fresh) {
      assert(!noted.empty() && noted.back().node == u && noted.back().id == id);
      noted.pop_back();
    }
    setLink(u, notListed);
    --recs[id].count;
    countFell(id);
  }

  // The last entry holding u at or after `from`, in an array in sequence
  // order: searched forward from where the previous search ended.
  static std::uint32_t lastEntryOf(const std::uint32_t *occ, std::uint32_t size, std::uint32_t from,
                                   std::uint32_t u) {
    std::uint32_t step = 1, lo = from, hi = from;
    while (hi < size && occ[hi] <= u) {
      lo = hi;
      hi = std::min(size, hi + step);
      step *= 2;
    }
    const std::uint32_t *end = std::upper_bound(occ + lo, occ + hi, u);
    assert(end > occ && end[-1] == u);
    return static_cast<std::uint32_t>(end - occ) - 1;
  }

  // The run of b that starts at y loses y: the counted pairs of the rest of
  // the run move one node along, each into the entry of the one before it,
  // which keeps the array in sequence order.
  void shiftRun(std::uint32_t y, TSymbol b) {
    const std::uint32_t id = countedAt(y, b, b);
    if (id == None)
      return;
    TRec &p = recs[id];
    std::uint32_t *occ = occurrences(id);
    const std::uint32_t size = arraySize(id), old = p.count;
    std::uint32_t from = 0;
    for (std::uint32_t u = y;;) {
      // The pair at u is counted; the one at v overlaps it.
      const std::uint32_t v = g.next(u), after = g.next(v);
      setLink(u, notListed);
      if (after == 0 || g.sym(after) != b) {
        --p.count;
        break;
      }
      from = lastEntryOf(occ, size, from, u);
      occ[from] = v;
      setLink(v, id);
      const std::uint32_t beyond = g.next(after);
      if (beyond == 0 || g.sym(beyond) != b)
        break;
      u = after;
    }
    if (p.count != old)
      countFell(id);
  }

  // The record of this step's new pair by key (the other symbol, then 1 if
  // it is on the left), None before its first occurrence.
  std::uint32_t &newPair(std::uint32_t key) {
    for (std::uint32_t i = (key * 0x9E3779B1u) >> newShift;; i = (i + 1) & newMask) {
      TNewPair &slot = newPairs[i];
      if (slot.stamp != newStamp) {
        slot = TNewPair{key, newStamp, None};
        return slot.id;
      }
      if (slot.key == key)
        return slot.id;
    }
  }

  // A new pair (p, q), one of them the new rule, at node u.
  template <bool Deep> void addNew(std::uint32_t u, TSymbol p, TSymbol q) {
    std::uint32_t &slot = newPair(p == rule ? q << 1 : p << 1 | 1);
    if (p == q && u != 0 && slot != None) {
      std::uint32_t w = g.prev(u);
      if (g.sym(w) == p && link(w) == slot) {
        setLink(u, notListed); // overlaps the counted pair before it
        return;
      }
    }
    if (slot == None) {
      slot = newRec(p, q);
      recs[slot].state = Fresh;
      fresh.push_back(slot);
    }
    setLink(u, slot);
    ++recs[slot].count;
    if (Deep && noting)
      noted.push_back(TNoted{slot, u});
  }

  bool valid(const TEntry &e) const { return recs[e.id].state == InTop && rests[e.id].serial == e.serial; }
  static bool later(const TEntry &x, const TEntry &y) { return x.first > y.first; }

  void pushTop(std::uint32_t id) {
    recs[id].state = InTop;
    rests[id].serial = ++serial;
    heap.push_back(TEntry{firstOf(id), id, serial});
    std::push_heap(heap.begin(), heap.end(), later);
  }

  // Moves every pair of bucket c whose count fell below c to its own bucket;
  // the rest are the pairs counted c times (or more, in the last bucket).
  // Two passes: the first reads the counts, the records fetched far ahead,
  // and moves or drops the pairs whose count fell; the second looks up the
  // first occurrences of the pairs kept, their records' rest, the arrays'
  // entries and the nodes fetched ahead in turn. In one pass the pairs
  // moved sat between the stages of the pairs kept, which then came too
  // late for lines beyond the cache: at 10^8 symbols the bucket's nodes
  // were fetched only two pairs ahead, a third of the sift's time.
  template <typename TKeep> void sift(std::uint32_t c, TKeep keep) {
    sifted.swap(buckets[c]);
    constexpr std::size_t RecordAhead = 24, RestAhead = 12;
    const std::size_t size = sifted.size();
    std::size_t kept = 0;
    for (std::size_t k = 0; k < size; ++k) {
      if (k + RecordAhead < size)
        __builtin_prefetch(&recs[sifted[k + RecordAhead]]);
      // Pairs dropped release their arrays, and pairs kept read their rest.
      if (k + RestAhead < size)
        __builtin_prefetch(&rests[sifted[k + RestAhead]]);
      const std::uint32_t id = sifted[k];
      const std::uint32_t count = recs[id].count;
      if (count < 3)
        untrack(id);
      else if (bucketOf(count) < c)
        bucketLink(id);
      else
        sifted[kept++] = id;
    }
    constexpr std::size_t ArrayAhead = 16, NodeAhead = 8;
    for (std::size_t k = 0; k < kept; ++k) {
      if (k + RecordAhead < kept)
        __builtin_prefetch(&rests[sifted[k + RecordAhead]]);
      if (k + ArrayAhead < kept) {
        const TRest &ahead = rests[sifted[k + ArrayAhead]];
        if (ahead.at != NoArray)
          __builtin_prefetch(arena.data() + ahead.at + ahead.head);
      }
      if (k + NodeAhead < kept) {
        const TRest &ahead = rests[sifted[k + NodeAhead]];
        if (ahead.at != NoArray)
          prefetchNode(arena.data()[ahead.at + ahead.head]);
      }
      keep(sifted[k]);
    }
    sifted.clear();
  }

  // The pair with the highest count, the first in the sequence among equals.
  // A pair keeps its count while it waits at the top, so the first
  // occurrence it had when it came there still orders it among the others.
  std::uint32_t select() {
    if (!buckets[high].empty()) {
      std::vector<std::uint32_t> highest;
      sift(high, [&](std::uint32_t id) { highest.push_back(id); });
      if (!highest.empty()) {
        std::uint32_t best = highest[0], bestFirst = firstOf(best);
        for (std::uint32_t id : highest) {
          const std::uint32_t first = firstOf(id);
          if (recs[id].count > recs[best].count ||
              (recs[id].count == recs[best].count && first < bestFirst)) {
            best = id;
            bestFirst = first;
          }
        }
        for (std::uint32_t id : highest)
          if (id != best)
            bucketLink(id);
        return best;
      }
    }
    for (;;) {
      if (current != 0) {
        while (sortedAt < sorted.size() && !valid(sorted[sortedAt])) {
          if (sortedAt + 8 < sorted.size())
            __builtin_prefetch(&recs[sorted[sortedAt + 8].id]);
          ++sortedAt;
        }
        while (!heap.empty() && !valid(heap.front())) {
          std::pop_heap(heap.begin(), heap.end(), later);
          heap.pop_back();
        }
        bool fromSorted = sortedAt < sorted.size(), fromHeap = !heap.empty();
        if (fromSorted && fromHeap)
          fromSorted = sorted[sortedAt].first < heap.front().first;
        if (fromSorted)
          return sorted[sortedAt++].id;
        if (fromHeap) {
          std::uint32_t id = heap.front().id;
          std::pop_heap(heap.begin(), heap.end(), later);
          heap.pop_back();
          return id;
        }
        top = current - 1;
        current = 0;
      }
      while (top >= 3 && buckets[top].empty())
        --top;
      if (top < 3)
        return None;
      sorted.clear();
      heap.clear();
      sortedAt = 0;
      sift(top, [&](std::uint32_t id) {
        recs[id].state = InTop;
        rests[id].serial = ++serial;
        sorted.push_back(TEntry{firstOf(id), id, serial});
      });
      if (sorted.empty())
        continue;
      current = top;
      std::sort(sorted.begin(), sorted.end(),
                [](const TEntry &x, const TEntry &y) { return x.first < y.first; });
    }
  }

  // Tracks the pairs counted 3 times or more, in one pass over the nodes
  // where the scan phase left the counts, else two. The node slots hold the
  // symbols already.
  void build() {
    const bool fromScan = initialCounts != nullptr;
    // By first symbol * t + second, over the symbols there are: a short
    // sequence has few, and every table here is walked whole.
    const std::uint32_t t = static_cast<std::uint32_t>(g.FRuleFrequency.size());
    std::vector<std::uint32_t> counts(std::size_t{t} * t, 0);
    if (fromScan) {
      for (std::uint32_t a = 0; a < t; ++a)
        std::copy_n(initialCounts + std::size_t{a} * 256, t, counts.begin() + std::size_t{a} * t);
    }
    // In a run of equal symbols every second pair counts.
    auto walk = [&](auto visit) {
      bool skip = false;
      TSymbol b = g.sym(0);
      for (std::uint32_t x = 0; x < lastNode; ++x) {
        if ((x & 0xFFFFF) == 0)
          g.checkStop();
        const TSymbol a = b;
        b = g.sym(x + 1);
        const bool counted = a != b || !skip;
        skip = a == b && counted;
        visit(x, std::size_t{a} * t + b, counted);
      }
    };
    if (!fromScan)
      walk([&](std::uint32_t, std::size_t k, bool counted) { counts[k] += counted; });
    std::size_t total = 0;
    for (std::uint32_t c : counts)
      total += c >= 3 ? std::size_t{c} + 2 : 0;
    // Room for the first steps' new pairs before the first compaction.
    raiseLimit(std::min(arenaWords, total + total / 8 + 64));
    std::vector<std::uint32_t> ids(counts.size(), None);
    for (std::size_t k = 0; k < counts.size(); ++k)
      if (counts[k] >= 3) {
        ids[k] = newRec(static_cast<TSymbol>(k / t), static_cast<TSymbol>(k % t));
        recs[ids[k]].count = counts[k];
        rests[ids[k]].at = allocate(ids[k], counts[k]);
      }
    if (total * sizeof(std::uint32_t) <= g.FDirectPlacement) {
      // Each pair's record and the end of its array side by side, by the
      // pair's symbols: one line a node, where going through the record's
      // rest would read a second.
      struct TCursor {
        std::uint32_t id = None, at = 0;
      };
      std::vector<TCursor> cursors(counts.size());
      for (std::size_t k = 0; k < counts.size(); ++k)
        if (ids[k] != None)
          cursors[k] = TCursor{ids[k], rests[ids[k]].at};
      std::uint32_t *words = arena.data();
      walk([&](std::uint32_t x, std::size_t k, bool counted) {
        TCursor &c = cursors[k];
        const bool placed = counted && c.id != None;
        setLink(x, placed ? c.id : notListed);
        if (placed)
          words[c.at++] = x;
      });
    } else {
      TPlacer placer(*this, total);
      walk([&](std::uint32_t x, std::size_t k, bool counted) {
        const std::uint32_t id = ids[k];
        const bool placed = counted && id != None;
        setLink(x, placed ? id : notListed);
        if (placed)
          placer.add(id, x);
      });
    }
    setLink(lastNode, notListed);
    for (std::uint32_t id : ids)
      if (id != None) {
        rests[id].head = 0;
        bucketLink(id);
      }
  }

  // Takes the occurrences of a walk over the nodes to their arrays, each
  // filled in sequence order from its head. Written straight from the walk
  // they would go to a great many arrays at once, nearly every store a
  // translation miss; a chunk at a time, grouped by record number (the
  // arrays of neighbouring numbers lie together in the arena), a few
  // hundred arrays are written at a time, each still in sequence order.
  // Arrays that all lie within what the translation cache covers (8 MB,
  // FDirectPlacement) are written straight: there the grouping only adds
  // work.
  class TPlacer {
  public:
    TPlacer(TPairPhase &phase, std::size_t total)
        : p(phase), direct(total * sizeof(std::uint32_t) <= phase.g.FDirectPlacement),
          size(direct ? 0 : std::clamp<std::size_t>(total, 1, 1u << 18)), sorted(size),
          starts(direct ? 0 : (phase.recs.size() >> GroupBits) + 2) {
      chunk.reserve(size);
    }
    ~TPlacer() {
      if (!direct)
        flush();
    }
    TPlacer(const TPlacer &) = delete;
    TPlacer &operator=(const TPlacer &) = delete;

    void add(std::uint32_t id, std::uint32_t node) {
      if (direct) {
        p.occurrences(id)[p.rests[id].head++] = node;
        return;
      }
      chunk.push_back(TPlaced{id, node});
      if (chunk.size() == size)
        flush();
    }

  private:
    static constexpr unsigned GroupBits = 8;
    struct TPlaced {
      std::uint32_t id, node;
    };

    void flush() {
      std::fill(starts.begin(), starts.end(), 0);
      for (const TPlaced &e : chunk)
        ++starts[(e.id >> GroupBits) + 1];
      for (std::size_t k = 1; k < starts.size(); ++k)
        starts[k] += starts[k - 1];
      for (const TPlaced &e : chunk)
        sorted[starts[e.id >> GroupBits]++] = e;
      for (std::size_t k = 0; k < chunk.size(); ++k) {
        const std::uint32_t id = sorted[k].id;
        p.occurrences(id)[p.rests[id].head++] = sorted[k].node;
      }
      chunk.clear();
    }

    TPairPhase &p;
    const bool direct;
    // Never more than the occurrences to place, so a short run pays no more.
    const std::size_t size;
    std::vector<TPlaced> chunk, sorted;
    std::vector<std::uint32_t> starts;
  };

  // The line of a node and the lines on either side, where its neighbours
  // or the marks of the gaps next to it lie. A prefetch never faults, so
  // the addresses need no bounds.
  __attribute__((always_inline)) void prefetchNode(std::uint32_t x) const {
    const std::uint8_t *at = g.slotAt(x);
    __builtin_prefetch(at - 8);
    __builtin_prefetch(at + 16);
  }

  // With the lines around x at hand: the nodes on either side of it.
  __attribute__((always_inline)) void prefetchNeighbours(std::uint32_t x) const {
    if (x != 0)
      prefetchNode(g.prev(x));
    prefetchNode(g.next(x));
  }

  // With the lines around x and its neighbours at hand: the node after next
  // and the records of the pairs the rewrite at x takes away.
  __attribute__((always_inline)) void prefetchPairs(std::uint32_t x) {
    const std::uint32_t y = g.next(x);
    if (x != 0) {
      const std::uint32_t w = g.prev(x);
      if (link(w) < recs.size())
        __builtin_prefetch(&recs[link(w)]);
    }
    if (link(y) < recs.size())
      __builtin_prefetch(&recs[link(y)]);
    if (y != lastNode)
      prefetchNode(g.next(y));
  }

  // Moves the entries of `id` among these that are still counted to their
  // front and returns their number. A pair that waited long has lost most
  // of its occurrences to its neighbours' rewrites; one line a node tells,
  // fetched far ahead, before the rewrite fetches the lines around the
  // live ones.
  std::uint32_t keepCounted(std::uint32_t id, std::uint32_t *occ, std::uint32_t size) {
    constexpr std::uint32_t Ahead = 32;
    const std::size_t at = g.FSlotBytes - 4;
    for (std::uint32_t k = 0; k < std::min(size, Ahead); ++k)
      __builtin_prefetch(g.slotAt(occ[k]) + at);
    std::uint32_t kept = 0;
    for (std::uint32_t k = 0; k < size; ++k) {
      if (k + Ahead < size)
        __builtin_prefetch(g.slotAt(occ[k + Ahead]) + at);
      const std::uint32_t x = occ[k];
      occ[kept] = x;
      kept += link(x) == id;
    }
    return kept;
  }

  // The pairs next in line at the top are fetched a stage a step while the
  // current one is rewritten, so that a step of few occurrences no longer
  // waits for four lines from memory in turn: the records of the pair three
  // steps ahead, the start of the array two ahead, the nodes of the first
  // entries one ahead, and the records of their neighbours' pairs for the
  // next. Each stage reads only lines the one before fetched a step
  // earlier. A pair that loses its place (its count falls, or a new pair
  // comes first) merely leaves its lines unused. Always inlined: a call
  // of its own, with nothing but fetches in it, is dropped by the compiler
  // as doing nothing.
  __attribute__((always_inline)) void prefetchNextSteps() {
    constexpr std::uint32_t Entries = 8;
    if (current == 0)
      return;
    const std::size_t n = sorted.size();
    auto array = [&](std::size_t ahead) -> const std::uint32_t * {
      const TRest &p = rests[sorted[sortedAt + ahead].id];
      return p.at == NoArray ? nullptr : arena.data() + p.at;
    };
    if (sortedAt + 3 < n) {
      const std::uint32_t id = sorted[sortedAt + 3].id;
      __builtin_prefetch(&recs[id]);
      __builtin_prefetch(&rests[id]);
    }
    if (sortedAt + 2 < n)
      if (const std::uint32_t *occ = array(2))
        __builtin_prefetch(occ - 1);
    if (sortedAt + 1 < n)
      if (const std::uint32_t *occ = array(1))
        for (std::uint32_t k = 0; k < std::min(occ[-1], Entries); ++k)
          prefetchNode(occ[k]);
    if (sortedAt < n)
      if (const std::uint32_t *occ = array(0)) {
        const std::uint32_t id = sorted[sortedAt].id;
        for (std::uint32_t k = 0; k < std::min(occ[-1], Entries); ++k)
          if (link(occ[k]) == id)
            prefetchPairs(occ[k]);
      }
  }

  // Rewrites the occurrences of the pair `id` among the entries, in order.
  template <bool Deep> void rewriteEntries(std::uint32_t id, const std::uint32_t *occ, std::uint32_t size) {
    const TSymbol a = recs[id].a, b = recs[id].b;
    // The occurrences are known ahead: their lines are fetched well before
    // they are rewritten, and in a deep table their neighbours and the
    // records of their pairs closer: each stage reads only lines the one
    // before it fetched.
    constexpr std::uint32_t FarAhead = 16, MidAhead = 10, NearAhead = 6;
    for (std::uint32_t k = 0; k < std::min(size, FarAhead); ++k)
      prefetchNode(occ[k]);
    // The first entries, all the entries of a short array, have their
    // stages fetched together: one wait each instead of one an entry.
    if (Deep) {
      for (std::uint32_t k = 0; k < std::min(size, MidAhead); ++k)
        prefetchNeighbours(occ[k]);
      for (std::uint32_t k = 0; k < std::min(size, NearAhead); ++k)
        prefetchPairs(occ[k]);
    }
    for (std::uint32_t k = 0; k < size; ++k) {
      if (k + FarAhead < size)
        prefetchNode(occ[k + FarAhead]);
      if (Deep && k + MidAhead < size && link(occ[k + MidAhead]) == id)
        prefetchNeighbours(occ[k + MidAhead]);
      if (Deep && k + NearAhead < size && link(occ[k + NearAhead]) == id)
        prefetchPairs(occ[k + NearAhead]);
      const std::uint32_t x = occ[k];
      if (link(x) != id)
        continue;
      setLink(x, notListed);
      const std::uint32_t y = g.next(x);
      // A pair that ends with the last symbol of the list stays.
      if (y == lastNode)
        continue;
      const std::uint32_t z = g.next(y);
      const TSymbol c = g.sym(z);
      const bool hasLeft = x != 0;
      const std::uint32_t w = hasLeft ? g.prev(x) : 0;
      if (hasLeft)
        removeAt<Deep>(w, g.sym(w), a);
      if (a != b && c == b)
        shiftRun(y, b);
      else
        removeAt<Deep>(y, b, c);
      g.setSym(x, rule);
      if (!Deep || !noting)
        rewritten.push_back(x);
      g.unlink(y);
      --g.FLiveLength;
      if (hasLeft)
        addNew<Deep>(w, g.sym(w), rule);
      addNew<Deep>(x, rule, c);
    }
  }

  template <bool Deep> void rewrite(std::uint32_t id) {
    if (Deep)
      prefetchNextSteps();
    const TSymbol a = recs[id].a, b = recs[id].b;
    recs[id].state = Chosen;
    const TSymbol rhs[2] = {a, b};
    rule = g.addRule(recs[id].count, rhs);
    fresh.clear();
    rewritten.clear();
    std::uint32_t *const occ = occurrences(id);
    // The array holds the counted occurrences and stale entries besides.
    const std::uint32_t entries = arraySize(id), size = recs[id].count;
    // Two new pairs a rewrite, each with a symbol of the list beside it.
    const std::size_t keys = 2 * std::min<std::size_t>(size, g.FRuleFrequency.size());
    std::size_t capacity = 64;
    while (capacity < keys * 2)
      capacity *= 2;
    if (newPairs.size() < capacity)
      newPairs.resize(capacity);
    newMask = static_cast<std::uint32_t>(capacity - 1);
    newShift = 32 - static_cast<unsigned>(std::countr_zero(capacity));
    ++newStamp;
    noting = Deep && size <= MostNoted;
    if (noting) {
      noted.clear();
      noted.reserve(std::size_t{size} * 2);
    } else {
      rewritten.reserve(size);
    }
    if (Deep) {
      // A chunk at a time, so that the lines the drop fetched are still in
      // the cache for the rewrites: a long array's were gone by the end of
      // its drop (at 10^8 random symbols the run 4.63 -> 4.52 s, mean of
      // five turns; chunks of 256 to 4096 entries alike).
      constexpr std::uint32_t Chunk = 1024;
      for (std::uint32_t from = 0; from < entries; from += Chunk)
        rewriteEntries<Deep>(id, occ + from, keepCounted(id, occ + from, std::min(Chunk, entries - from)));
    } else {
      rewriteEntries<Deep>(id, occ, entries);
    }
    untrack(id);
    // The new pairs counted 3 times or more get arrays of exactly their
    // counted occurrences: the nodes whose link still names them.
    for (std::uint32_t f : fresh) {
      TRec &p = recs[f];
      if (p.count < 3)
        untrack(f);
      else
        rests[f].at = allocate(f, p.count);
    }
    // A node before a rewritten one may be the one rewritten just before.
    std::uint32_t last = None;
    auto place = [&](std::uint32_t u) {
      if (u == last)
        return;
      last = u;
      const std::uint32_t f = link(u);
      if (f == notListed || recs[f].state != Fresh)
        return;
      occurrences(f)[rests[f].head++] = u;
    };
    for (std::size_t k = 0; k < rewritten.size(); ++k) {
      const std::uint32_t x = rewritten[k];
      if (k + 16 < rewritten.size())
        prefetchNode(rewritten[k + 16]);
      if (x != 0)
        place(g.prev(x));
      place(x);
    }
    for (const TNoted &e : noted)
      if (recs[e.id].state == Fresh)
        occurrences(e.id)[rests[e.id].head++] = e.node;
    noted.clear();
    noting = false;
    for (std::uint32_t f : fresh) {
      assert(recs[f].state == Free || rests[f].head == recs[f].count);
      rests[f].head = 0;
    }
    for (std::uint32_t f : fresh) {
      if (recs[f].state != Fresh)
        continue;
      if (current != 0 && recs[f].count == current)
        pushTop(f);
      else
        bucketLink(f);
    }
    rule = None;
  }

  // Once 60 % of the nodes are gone the live ones move together, in order,
  // so that neighbours share lines again and the table shrinks; the arrays
  // are made anew from the counted occurrences, without stale entries.
  void compactNodes() {
    // Without a branch: live and dead nodes mix at random.
    // A slot is copied as its first and last four bytes, which may overlap.
    std::uint32_t q = 0, limit = 0;
    const std::size_t tail = g.FSlotBytes - 4;
    for (std::uint32_t p = 0; p < g.FLength; ++p) {
      const std::uint32_t head = g.sym(p);
      const std::uint32_t end = *reinterpret_cast<const TWord *>(g.slotAt(p) + tail);
      const std::uint32_t live = (head & GapBit) == 0;
      limit += live & (p < g.FFindLimit);
      g.setSym(q, head);
      *reinterpret_cast<TWord *>(g.slotAt(q) + tail) = end;
      q += live;
    }
    g.FLength = q;
    g.FFindLimit = limit;
    lastNode = q - 1;
    g.shrinkTable();
    // Every record still in use gets an array of exactly its count; the
    // old contents are not needed, so the new arrays take their place.
    arenaUsed = 0;
    arenaGarbage = 0;
    renumbering = true;
    for (std::uint32_t id = 0; id < recs.size(); ++id) {
      if (recs[id].state == Free)
        continue;
      rests[id].at = allocate(id, recs[id].count);
      rests[id].head = 0;
    }
    renumbering = false;
    {
      TPlacer placer(*this, arenaUsed);
      for (std::uint32_t u = 0; u < lastNode; ++u) {
        if (u + 16 < lastNode && link(u + 16) < recs.size())
          __builtin_prefetch(&recs[link(u + 16)]);
        const std::uint32_t id = countedAt(u, g.sym(u), g.sym(u + 1));
        if (id != None)
          placer.add(id, u);
      }
    }
    for (std::uint32_t id = 0; id < recs.size(); ++id) {
      assert(recs[id].state == Free || rests[id].head == recs[id].count);
      rests[id].head = 0;
    }
    // The pairs waiting at the top are ordered by their new first nodes.
    auto renumber = [&](std::vector<TEntry> &entries) {
      std::erase_if(entries, [&](const TEntry &e) { return !valid(e); });
      for (TEntry &e : entries)
        e.first = firstOf(e.id);
    };
    sorted.erase(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sortedAt));
    sortedAt = 0;
    renumber(sorted);
    renumber(heap);
    std::make_heap(heap.begin(), heap.end(), later);
  }

  void run() {
    build();
    for (;;) {
      if (std::uint64_t{g.FLiveLength} * 5 <= std::uint64_t{g.FLength} * 2)
        compactNodes();
      ++g.FStep;
      g.stepStatus();
      g.checkStop();
      std::uint32_t id = select();
      if (id == None)
        return;
      // Dropping the stale entries first and fetching the neighbours and
      // their pairs ahead pay only where the nodes lie beyond the last-level
      // cache; nearer they only add work. Measured on a 32 MB cache: a
      // table of 21 MB (10^7 random symbols) level, 41 MB 1-4 % faster,
      // 62 MB 6 % faster.
      if (std::size_t{g.FLength} * g.FSlotBytes >= g.FDeepTable)
        rewrite<true>(id);
      else
        rewrite<false>(id);
    }
  }
};

// ---------------------------------------------------------------------------
// Subsequence phase

struct TFastGrammar::TSubsequencePhase {
  struct TPairRec {
    std::uint32_t count = 0;
    std::uint32_t occ1 = None, occ2 = None; // counted occurrences in order
    std::uint32_t length = UnknownLength;   // bound of the growth past the pair
  };
  struct TCandidate {
    std::uint32_t length, p1, p2;
  };

  TFastGrammar &g;
  const std::uint32_t limit; // FindPair never starts a pair at this node or later
  TPairMap<TPairRec> pairs;
  std::vector<TCandidate> heap;
  std::vector<std::uint64_t> touched;
  std::vector<TSymbol> symbols;
  // Memory the pair phase touched already, for the counted pairs sorted by
  // partition (three words each, fewer than the nodes the pair phase began
  // with), then for the slots of the pair map.
  TReservedWords &workspace;

  TSubsequencePhase(TFastGrammar &grammar, TReservedWords &words)
      : g(grammar), limit(grammar.FFindLimit), workspace(words) {}

  static bool before(const TCandidate &x, const TCandidate &y) {
    return x.length < y.length || (x.length == y.length && x.p1 > y.p1);
  }

  void push(std::uint32_t length, std::uint32_t p1, std::uint32_t p2) {
    heap.push_back(TCandidate{length, p1, p2});
    std::push_heap(heap.begin(), heap.end(), before);
  }

  // The counted pairs of the list from node s through the pair at node t
  // (None: to the end), with no skip pending at s.
  template <typename TVisit> void walkPairs(std::uint32_t s, std::uint32_t t, TVisit visit) {
    bool skip = false;
    for (std::uint32_t u = s;;) {
      std::uint32_t v = g.next(u);
      if (v == 0)
        return;
      TSymbol a = g.sym(u), b = g.sym(v);
      bool counted = true;
      if (a != b)
        skip = false;
      else if (skip)
        skip = counted = false;
      else
        skip = true;
      if (counted)
        visit(u, pairKey(a, b));
      if (u == t)
        return;
      u = v;
    }
  }

  // Symbols that agree after the pairs at p and q, up to the end of the list;
  // the candidate one node along supplies the rest when known.
  std::uint32_t growthBound(std::uint32_t p, std::uint32_t q) {
    std::uint32_t total = 0;
    for (;;) {
      std::uint32_t p1 = g.next(p), q1 = g.next(q);
      std::uint32_t e1 = g.next(p1), e2 = g.next(q1);
      if (e1 == 0 || e2 == 0 || g.sym(e1) != g.sym(e2))
        return total;
      ++total;
      p = p1;
      q = q1;
      TPairRec *e = pairs.find(pairKey(g.sym(p), g.sym(e1)));
      if (e && e->count == 2 && e->occ1 == p && e->occ2 == q && e->length != UnknownLength)
        return total + e->length;
    }
  }

  // The growth exactly as the reference's candidate search does it.
  std::uint32_t growth(std::uint32_t p1, std::uint32_t p2) const {
    std::uint32_t e1 = g.next(g.next(p1)), e2 = g.next(g.next(p2));
    std::uint32_t k = 0;
    while (g.sym(e1) == g.sym(e2) && e1 > p1 && e2 > p2 && e1 < p2) {
      ++k;
      e1 = g.next(e1);
      e2 = g.next(e2);
    }
    return k;
  }

  void offer(TPairRec &e) {
    e.length = growthBound(e.occ1, e.occ2);
    if (e.occ2 < limit && e.length > 0)
      push(e.length + 2, e.occ1, e.occ2);
  }

  void build() {
    // The counted pairs go into partitions by the top bits of their hash,
    // the bits the pair map places them by, in list order: each partition
    // is counted in a table that stays in cache, and its pairs counted
    // twice go into one stretch of the map. Two sequential walks and
    // sequential reads instead of a random access per pair.
    // Partitions of about 4096 pairs, at most 1024 of them: a walk that
    // fills more at once writes to more places in three arrays than the
    // caches keep lines for (at 10^8 symbols 4096 partitions took 0.26 s
    // to fill, 1024 larger ones 0.08 s).
    const std::uint64_t part = std::max<std::uint64_t>(4096, g.FLiveLength / 1024);
    unsigned shift = 64;
    while (shift > 48 && (std::uint64_t{g.FLiveLength} >> (64 - shift)) > part)
      --shift;
    auto partOf = [&](std::uint64_t key) {
      return shift == 64 ? std::size_t{0} : static_cast<std::size_t>((key * Golden) >> shift);
    };
    const std::size_t partitions = std::size_t{1} << (64 - shift);
    std::vector<std::uint32_t> starts(partitions + 1, 0);
    walkPairs(0, None, [&](std::uint32_t, std::uint64_t key) { ++starts[partOf(key) + 1]; });
    std::uint32_t largest = 0;
    for (std::size_t k = 0; k < partitions; ++k) {
      largest = std::max(largest, starts[k + 1]);
      starts[k + 1] += starts[k];
    }
    g.checkStop();
    const std::size_t counted = starts[partitions];
    assert(counted * 3 <= workspace.size());
    std::uint32_t *const firsts = workspace.data(), *const seconds = firsts + counted,
                         *const nodes = seconds + counted;
    auto keyAt = [&](std::uint32_t e) { return pairKey(firsts[e], seconds[e]); };
    {
      std::vector<std::uint32_t> fill(starts.begin(), starts.end() - 1);
      walkPairs(0, None, [&](std::uint32_t u, std::uint64_t key) {
        const std::uint32_t at = fill[partOf(key)]++;
        firsts[at] = static_cast<std::uint32_t>(key >> 32);
        seconds[at] = static_cast<std::uint32_t>(key);
        nodes[at] = u;
      });
    }
    g.checkStop();
    struct TTwice {
      std::uint64_t key;
      std::uint32_t first, second; // nodes in list order
    };
    std::vector<TTwice> twice;
    {
      // A slot is empty unless it carries the partition's stamp.
      struct TSlot {
        std::uint64_t key = 0;
        std::uint32_t stamp = 0, count = 0, first = 0, second = 0;
      };
      std::size_t capacity = 16;
      while (capacity < std::size_t{largest} * 2)
        capacity *= 2;
      std::vector<TSlot> table(capacity);
      const unsigned tableShift = 64 - static_cast<unsigned>(std::countr_zero(capacity));
      for (std::size_t k = 0; k < partitions; ++k) {
        const std::uint32_t stamp = static_cast<std::uint32_t>(k + 1);
        for (std::uint32_t e = starts[k]; e < starts[k + 1]; ++e) {
          const std::uint64_t key = keyAt(e);
          // The low bits of the hash: the top ones are the partition's.
          for (std::size_t i = ((key * Golden) << (64 - shift) >> tableShift) & (capacity - 1);;
               i = (i + 1) & (capacity - 1)) {
            TSlot &slot = table[i];
            if (slot.stamp != stamp) {
              slot = TSlot{key, stamp, 1, e, e};
              break;
            }
            if (slot.key == key) {
              if (slot.count++ == 1)
                slot.second = e;
              break;
            }
          }
        }
        for (std::uint32_t e = starts[k]; e < starts[k + 1]; ++e) {
          const std::uint64_t key = keyAt(e);
          for (std::size_t i = ((key * Golden) << (64 - shift) >> tableShift) & (capacity - 1);;
               i = (i + 1) & (capacity - 1)) {
            const TSlot &slot = table[i];
            if (slot.key == key) {
              if (slot.count == 2 && slot.first == e)
                twice.push_back(TTwice{key, nodes[slot.first], nodes[slot.second]});
              break;
            }
          }
        }
      }
    }
    // The sorted pairs are needed no more: the map takes their memory,
    // which the pair phase took from the system already. A long list's
    // map is tens of megabytes, which memory of its own would take afresh.
    pairs.rehash(twice.size(), std::span<std::uint32_t>(workspace.data(), workspace.size()));
    for (const TTwice &t : twice)
      pairs.insert(t.key, TPairRec{2, t.first, t.second, UnknownLength});
    g.checkStop();
    // Last first, so that the candidate one node along is known first;
    // offers look pairs up but add none, so the records stay in place.
    std::vector<std::pair<std::uint32_t, TPairRec *>> order;
    order.reserve(twice.size());
    pairs.forEach([&](TPairRec &e) { order.emplace_back(e.occ1, &e); });
    std::sort(order.begin(), order.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
    // The first occurrences come in list order, the records and the second
    // occurrences at random: those are fetched ahead, the record first.
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (k + 16 < order.size())
        __builtin_prefetch(order[k + 16].second);
      if (k + 8 < order.size())
        __builtin_prefetch(g.slotAt(order[k + 8].second->occ2));
      offer(*order[k].second);
    }
  }

  // First node of the window around an occurrence at p: no skip is pending.
  std::uint32_t windowStart(std::uint32_t p) const {
    if (p == 0)
      return 0;
    std::uint32_t s = g.prev(p);
    while (s != 0 && g.sym(g.prev(s)) == g.sym(s))
      s = g.prev(s);
    return s;
  }

  // Node of the last pair of the window after an occurrence of `length`
  // nodes at p, past every pair whose count depends on the occurrence.
  std::uint32_t windowEnd(std::uint32_t p, std::uint32_t length) const {
    std::uint32_t e = p;
    for (std::uint32_t k = 1; k < length; ++k)
      e = g.next(e);
    std::uint32_t t = g.next(e);
    if (t == 0)
      return None;
    while (g.next(t) != 0 && g.sym(g.next(t)) == g.sym(t))
      t = g.next(t);
    return t;
  }

  void unpair(std::uint32_t u, std::uint64_t key) {
    TPairRec *e = pairs.find(key);
    if (!e)
      return;
    if (e->occ1 == u) {
      e->occ1 = e->occ2;
      --e->count;
    } else if (e->count == 2 && e->occ2 == u) {
      --e->count;
    } else {
      return;
    }
    touched.push_back(key);
  }

  void pair(std::uint32_t u, std::uint64_t key) {
    TPairRec *e = pairs.find(key);
    if (!e)
      e = &pairs.insert(key, TPairRec{});
    if (e->count == 0) {
      e->occ1 = u;
    } else if (u < e->occ1) {
      e->occ2 = e->occ1;
      e->occ1 = u;
    } else {
      e->occ2 = u;
    }
    ++e->count;
    assert(e->count <= 2);
    e->length = UnknownLength;
    touched.push_back(key);
  }

  void replace(std::uint32_t p1, std::uint32_t p2, std::uint32_t length) {
    symbols.clear();
    for (std::uint32_t u = p1, k = 0; k < length; ++k, u = g.next(u))
      symbols.push_back(g.sym(u));
    const TSymbol r = g.addRule(2, symbols);
    std::uint32_t sA = windowStart(p1), tA = windowEnd(p1, length);
    std::uint32_t sB = windowStart(p2), tB = windowEnd(p2, length);
    const bool merged = sB <= tA;
    auto eachWindow = [&](auto visit) {
      if (merged) {
        walkPairs(std::min(sA, sB), tB, visit);
      } else {
        walkPairs(sA, tA, visit);
        walkPairs(sB, tB, visit);
      }
    };
    touched.clear();
    eachWindow([&](std::uint32_t u, std::uint64_t key) { unpair(u, key); });
    for (std::uint32_t p : {p1, p2}) {
      g.setSym(p, r);
      for (std::uint32_t k = 1; k < length; ++k)
        g.unlink(g.next(p));
      g.FLiveLength -= length - 1;
    }
    eachWindow([&](std::uint32_t u, std::uint64_t key) { pair(u, key); });
    for (std::uint64_t key : touched) {
      TPairRec *e = pairs.find(key);
      if (!e)
        continue;
      if (e->count < 2)
        pairs.erase(key);
      else if (e->length == UnknownLength)
        offer(*e);
    }
  }

  void run() {
    build();
    while (!heap.empty()) {
      g.checkStop();
      TCandidate c = heap.front();
      std::pop_heap(heap.begin(), heap.end(), before);
      heap.pop_back();
      if (!g.live(c.p1))
        continue;
      std::uint32_t v = g.next(c.p1);
      if (v == 0)
        continue;
      TPairRec *e = pairs.find(pairKey(g.sym(c.p1), g.sym(v)));
      if (!e || e->count != 2 || e->occ1 != c.p1 || e->occ2 != c.p2)
        continue;
      std::uint32_t length = growth(c.p1, c.p2) + 2;
      if (length < 3)
        continue;
      if (length != c.length) {
        push(length, c.p1, c.p2);
        continue;
      }
      ++g.FStep;
      g.stepStatus();
      replace(c.p1, c.p2, length);
    }
  }
};

// ---------------------------------------------------------------------------

bool TFastGrammar::Run(const TSequence &sequence, std::uint64_t &K) {
  if (!Run(sequence))
    return false;
  K = FK;
  return true;
}

bool TFastGrammar::Run(TSequence &&sequence, std::uint64_t &K) {
  if (!Run(std::move(sequence)))
    return false;
  K = FK;
  return true;
}

bool TFastGrammar::Run(const TSequence &sequence) { return run(sequence, nullptr); }

bool TFastGrammar::Run(TSequence &&sequence) { return run(sequence, &sequence.Symbols); }

namespace {
struct TStop {};
} // namespace

bool TFastGrammar::run(const TSequence &sequence, TSymbolString *release) {
  status(0, "Grammar Complexity");
  StartTime = daysNow();
  auto started = std::chrono::steady_clock::now();
  reset();
  FStopped = false;
  Failure.reset();
  if (sequence.Count < 2) {
    status(0, "");
    return false;
  }
  // Node numbers and symbols share 31 bits with the gap mark.
  if (sequence.Count >= GapBit - 512) {
    Failure = FailureOf(0, "The sequence of " + std::to_string(sequence.Count) +
                               " symbols is too long for the grammar engine (at most " +
                               std::to_string(GapBit - 513) + ")");
    status(0, "");
    return false;
  }
  FLength = sequence.Count;
  FFindLimit = FLength - 2;
  FPosition.Start(FProgress, FLength);
  // However the run ends, a long run's workspace goes back to the system.
  struct TReleaseLong {
    std::unique_ptr<TReservedWords> &workspace;
    ~TReleaseLong() {
      if (workspace && workspace->size() > KeptWorkspaceWords)
        workspace.reset();
    }
  } releaseLong{FWorkspace};
  try {
    FLiveLength = FLength;
    FTerminalAlphabet = sequence.Alphabet;
    FTerminalCount = static_cast<std::uint32_t>(sequence.Alphabet.size());
    for (TSymbol k = 0; k < FTerminalCount; ++k)
      addRule(1, std::span<const TSymbol>(&k, 1));
    FLastStatus = millisecondsNow();
    FCheckedLength = FLiveLength;
    FPhaseStep = 0;
    FPosition.Loaded();
    status(1, "Looking for pairs...");
    const std::uint32_t *counts = nullptr;
    {
      auto releaseInput = [&] {
        if (release)
          release->Release();
      };
      // An alphabet wider than a byte (integers from the Python package)
      // goes to the node table as it is.
      const bool wide = FTerminalCount > 256;
      TScanPhase scan(*this);
      if (!wide) {
        // The symbols handed over become the list; others are copied.
        if (sequence.Symbols.Wide())
          scan.load(sequence.Symbols.WideSymbols(), FLength);
        else if (release)
          scan.load(std::move(release->Bytes()), FLength);
        else
          scan.load(sequence.Symbols.Bytes(), FLength);
        releaseInput();
        scan.run();
        FLength = static_cast<std::uint32_t>(scan.list.size());
        FFindLimit = FLength - (scan.secondLastLive ? 2 : 1);
      }
      // No huge pages: a virtual machine hands free 2 MB blocks back to its
      // host, so a run's huge pages are mostly memory the host backs afresh,
      // 4 KB at a time. Measured at 10^8 symbols: 1.2-1.6 s of system time
      // with them, 0.4-0.5 s without, and every run slower.
      void *table = std::malloc(std::size_t{FLength} * 7);
      if (!table)
        throw std::bad_alloc();
      FTable.reset(static_cast<std::uint8_t *>(table));
      PrefaultForWriting(table, std::size_t{FLength} * 7);
      FSlotBytes = 7;
      for (std::uint32_t x = 0; x < FLength; ++x)
        setSym(x, wide ? sequence.Symbols[x] : scan.list[x]);
      if (wide)
        releaseInput();
      else
        counts = scan.counts;
    }
    // The pair phase's arrays, then the subsequence phase's sorted pairs:
    // the second reuses the memory the first took from the system.
    const std::size_t words = TPairPhase::ArenaWords(FLength);
    if (!FWorkspace || FWorkspace->size() < words) {
      FWorkspace.reset();
      FWorkspace = std::make_unique<TReservedWords>(words);
    }
    TReservedWords &workspace = *FWorkspace;
    {
      TPairPhase phase(*this, counts, workspace);
      phase.run();
    }
    dropLinks();
    checkStop();
    FPhaseStep = FStep;
    FPosition.Subsequences(FStep);
    status(1, "Looking for large sub-sequences...");
    {
      TSubsequencePhase phase(*this, workspace);
      phase.run();
    }
  } catch (const std::bad_alloc &) {
    reset();
    Failure = FailureOf(ENOMEM, "Not enough memory to build the grammar of " +
                                    std::to_string(sequence.Count) + " symbols");
    status(0, "");
    return false;
  } catch (const TStop &) {
    reset();
    FStopped = true;
    status(0, "");
    status(1, "");
    status(2, "");
    return false;
  }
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

void TFastGrammar::reset() {
  FSucceeded = false;
  FK = 0;
  FSeconds = 0;
  FStep = 0;
  FLength = 0;
  FLiveLength = 0;
  FTerminalCount = 0;
  FTerminalAlphabet.clear();
  FTable.reset();
  FSlotBytes = 4;
  FRuleStart.assign(1, 0);
  FRuleText = {};
  FRuleFrequency = {};
  FStepText.clear();
}

TSymbol TFastGrammar::addRule(std::uint32_t frequency, std::span<const TSymbol> symbols) {
  FRuleText.insert(FRuleText.end(), symbols.begin(), symbols.end());
  FRuleStart.push_back(FRuleText.size());
  FRuleFrequency.push_back(frequency);
  return static_cast<TSymbol>(FRuleFrequency.size() - 1);
}

void TFastGrammar::TFree::operator()(std::uint8_t *p) const { std::free(p); }

void TFastGrammar::widenSlots() {
  void *wide = std::realloc(FTable.get(), std::size_t{FLength} * 8);
  if (!wide)
    throw std::bad_alloc();
  (void)FTable.release();
  FTable.reset(static_cast<std::uint8_t *>(wide));
  PrefaultForWriting(wide, std::size_t{FLength} * 8);
  // From the end: slot x of 8 bytes covers only 7-byte slots from x on.
  for (std::uint32_t x = FLength; x-- > 0;) {
    FSlotBytes = 7;
    const std::uint32_t s = sym(x);
    std::uint32_t link = *reinterpret_cast<const TWord *>(slotAt(x) + 3) >> 8;
    if (link == 0xFFFFFFu)
      link = None;
    FSlotBytes = 8;
    setSym(x, s);
    *reinterpret_cast<TWord *>(slotAt(x) + 4) = link;
  }
}

void TFastGrammar::dropLinks() {
  // The live nodes move together on the way, in order, so the walks of the
  // subsequence phase meet no gaps.
  const std::size_t wide = FSlotBytes;
  std::uint32_t q = 0, limit = 0;
  for (std::uint32_t x = 0; x < FLength; ++x) {
    FSlotBytes = wide;
    const std::uint32_t s = sym(x);
    const std::uint32_t live = (s & GapBit) == 0;
    limit += live & (x < FFindLimit);
    FSlotBytes = 4;
    setSym(q, s);
    q += live;
  }
  FLength = q;
  FFindLimit = limit;
  shrinkTable();
}

void TFastGrammar::shrinkTable() {
  if (void *shrunk = std::realloc(FTable.get(), std::size_t{FLength} * FSlotBytes)) {
    (void)FTable.release();
    FTable.reset(static_cast<std::uint8_t *>(shrunk));
  }
}

inline std::uint32_t TFastGrammar::next(std::uint32_t x) const {
  std::uint32_t y = x + 1;
  if (y == FLength)
    return 0;
  if (sym(y) & GapBit) {
    y = (sym(y) & ~GapBit) + 1;
    if (y == FLength)
      return 0;
  }
  return y;
}

inline std::uint32_t TFastGrammar::prev(std::uint32_t x) const {
  std::uint32_t y = (x == 0 ? FLength : x) - 1;
  if (sym(y) & GapBit)
    y = (sym(y) & ~GapBit) - 1;
  return y;
}

inline void TFastGrammar::unlink(std::uint32_t y) {
  std::uint32_t start = (sym(y - 1) & GapBit) ? sym(y - 1) & ~GapBit : y;
  std::uint32_t end = (y + 1 < FLength && (sym(y + 1) & GapBit)) ? sym(y + 1) & ~GapBit : y;
  setSym(y, GapBit);
  setSym(start, GapBit | end);
  setSym(end, GapBit | start);
}

std::span<const TSymbol> TFastGrammar::RuleSymbols(TSymbol r) const {
  return std::span<const TSymbol>(FRuleText.data() + FRuleStart[r], FRuleStart[r + 1] - FRuleStart[r]);
}

template <typename TVisit> void TFastGrammar::forEachLive(TVisit visit) const {
  std::uint32_t x = 0;
  for (std::uint32_t i = 0; i < FLiveLength; ++i, x = next(x))
    visit(sym(x));
}

std::vector<TSymbol> TFastGrammar::WorkingList() const {
  std::vector<TSymbol> symbols;
  symbols.reserve(FLiveLength);
  forEachLive([&](TSymbol s) { symbols.push_back(s); });
  return symbols;
}

std::uint64_t TFastGrammar::SequenceCost() const {
  TRunsCost cost;
  forEachLive([&](TSymbol s) { cost.Add(s); });
  return cost.Total();
}

void TFastGrammar::status(int panel, const std::string &text) const {
  if (FProgress)
    FProgress->Status(panel, text);
}

void TFastGrammar::checkStop() const {
  if (FStop && FStop->load(std::memory_order_relaxed))
    throw TStop();
}

void TFastGrammar::stepStatus() {
  // Millions of steps: the clock is read every 1024 steps, or sooner after
  // steps that took many nodes away (the first ones of a huge sequence take
  // seconds together), and the texts are built a few times a second at most.
  const bool first = FStep == FPhaseStep + 1;
  if (!FProgress || (!first && (FStep & 1023) != 0 && FLiveLength + 65536 > FCheckedLength))
    return;
  FCheckedLength = FLiveLength;
  std::int64_t now = millisecondsNow();
  if (!first && now - FLastStatus < 100)
    return;
  FLastStatus = now;
  FProgress->Status(2, "Step " + std::to_string(FStep) + ", Sequence Length " + std::to_string(FLiveLength));
  const std::uint32_t pairs = static_cast<std::uint32_t>(FRuleFrequency.size()) - FTerminalCount;
  FPosition.Step(FStep, FLiveLength, pairs > 0 ? FRuleFrequency[FTerminalCount] : 0,
                 pairs > 0 ? FRuleFrequency.back() : 0);
}
