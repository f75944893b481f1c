#include "grammar/FastGrammar.h"

#include "core/Globals.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::uint32_t GapBit = 0x80000000u;
constexpr std::uint32_t None = 0xFFFFFFFFu;
// The previous-occurrence link of a node that starts no tracked occurrence,
// and of the first occurrence of a list.
constexpr std::uint32_t NotListed = 0xFFFFFFFFu;
constexpr std::uint32_t ListHead = 0xFFFFFFFEu;
// Counts from n / 64 (at most this) on share the last bucket, which is
// searched linearly: it never holds more than 64 pairs, or n / HighCount.
constexpr std::uint32_t HighCount = 65536;
constexpr std::uint32_t UnknownLength = 0xFFFFFFFFu;

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }

std::uint64_t runCost(std::uint64_t length) { return static_cast<std::uint64_t>(std::bit_width(length)); }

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
    if ((FSize + 1) * 2 > FSlots.size())
      rehash(FSlots.size());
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

  // Room for `expected` entries at most half full.
  void rehash(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2 + 2)
      capacity *= 2;
    std::vector<TSlot> slots(capacity, TSlot{Empty, TValue{}});
    std::swap(slots, FSlots);
    FMask = capacity - 1;
    FShift = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    FSize = 0;
    for (const TSlot &slot : slots)
      if (slot.key != Empty)
        insert(slot.key, slot.value);
  }

private:
  // Key and value side by side: one cache line per probe.
  struct TSlot {
    std::uint64_t key;
    TValue value;
  };

  std::size_t home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> FShift);
  }

  std::vector<TSlot> FSlots;
  std::size_t FMask = 0;
  unsigned FShift = 60;
  std::size_t FSize = 0;
};

// The tracked pairs of the pair phase by record number, 8 bytes a slot: the
// high half of the key's hash tells most slots apart without touching the
// record, and the slot's home follows from it.
class TPairIndex {
public:
  static constexpr std::uint32_t Missing = 0xFFFFFFFFu;

  TPairIndex() { resize(16); }

  template <typename TSame> std::uint32_t find(std::uint64_t key, TSame same) const {
    const std::uint32_t check = hashOf(key);
    for (std::size_t i = homeOf(check);; i = (i + 1) & FMask) {
      const TSlot &slot = FSlots[i];
      if (slot.id == Missing)
        return Missing;
      if (slot.check == check && same(slot.id))
        return slot.id;
    }
  }

  void insert(std::uint64_t key, std::uint32_t id) {
    if ((FSize + 1) * 2 > FSlots.size())
      resize(FSlots.size() * 2);
    place(TSlot{id, hashOf(key)});
    ++FSize;
  }

  void erase(std::uint32_t id, std::uint64_t key) {
    const std::uint32_t check = hashOf(key);
    std::size_t i = homeOf(check);
    while (FSlots[i].id != id) {
      if (FSlots[i].id == Missing)
        return;
      i = (i + 1) & FMask;
    }
    for (std::size_t j = i;;) {
      j = (j + 1) & FMask;
      if (FSlots[j].id == Missing)
        break;
      std::size_t k = homeOf(FSlots[j].check);
      if (i <= j ? (i < k && k <= j) : (i < k || k <= j))
        continue;
      FSlots[i] = FSlots[j];
      i = j;
    }
    FSlots[i].id = Missing;
    --FSize;
  }

  void prefetch(std::uint64_t key) const { __builtin_prefetch(&FSlots[homeOf(hashOf(key))]); }

private:
  struct TSlot {
    std::uint32_t id, check;
  };

  static std::uint32_t hashOf(std::uint64_t key) {
    return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32);
  }
  std::size_t homeOf(std::uint32_t check) const { return check >> FShift; }

  void place(TSlot slot) {
    std::size_t i = homeOf(slot.check);
    while (FSlots[i].id != Missing)
      i = (i + 1) & FMask;
    FSlots[i] = slot;
  }

  void resize(std::size_t capacity) {
    std::vector<TSlot> old(capacity, TSlot{Missing, 0});
    std::swap(old, FSlots);
    FMask = capacity - 1;
    FShift = 32 - static_cast<unsigned>(std::countr_zero(capacity));
    for (const TSlot &slot : old)
      if (slot.id != Missing)
        place(slot);
  }

  std::vector<TSlot> FSlots;
  std::size_t FMask = 0;
  unsigned FShift = 28;
  std::size_t FSize = 0;
};

// How often each pair occurs, up to 2, in 8 bytes a pair: 31 bits for each
// symbol and 2 for the count.
class TPairTally {
public:
  explicit TPairTally(std::size_t expected) { resize(capacityFor(expected)); }

  void add(std::uint64_t key) {
    if ((FSize + 1) * 2 > FSlots.size())
      resize(FSlots.size() * 2);
    const std::uint64_t packed = pack(key);
    for (std::size_t i = home(packed);; i = (i + 1) & FMask) {
      std::uint64_t &slot = FSlots[i];
      if (slot == Empty) {
        slot = packed | 1;
        ++FSize;
        return;
      }
      if ((slot & ~std::uint64_t{3}) == packed) {
        if ((slot & 3) < 2)
          ++slot;
        return;
      }
    }
  }

  template <typename TVisit> void forEach(TVisit visit) const {
    for (std::uint64_t slot : FSlots)
      if (slot != Empty)
        visit(pairKey(static_cast<std::uint32_t>(slot >> 33), static_cast<std::uint32_t>(slot >> 2) & 0x7FFFFFFFu),
              static_cast<std::uint32_t>(slot & 3));
  }

private:
  static constexpr std::uint64_t Empty = ~std::uint64_t{0};

  static std::uint64_t pack(std::uint64_t key) { return ((key >> 32) << 33) | ((key & 0x7FFFFFFFu) << 2); }
  static std::size_t capacityFor(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2)
      capacity *= 2;
    return capacity;
  }
  std::size_t home(std::uint64_t packed) const {
    return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ull) >> FShift);
  }

  void resize(std::size_t capacity) {
    std::vector<std::uint64_t> old(capacity, Empty);
    std::swap(old, FSlots);
    FMask = capacity - 1;
    FShift = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    for (std::uint64_t slot : old)
      if (slot != Empty)
        for (std::size_t i = home(slot & ~std::uint64_t{3});; i = (i + 1) & FMask)
          if (FSlots[i] == Empty) {
            FSlots[i] = slot;
            break;
          }
  }

  std::vector<std::uint64_t> FSlots;
  std::size_t FMask = 0;
  unsigned FShift = 60;
  std::size_t FSize = 0;
};

} // namespace

// ---------------------------------------------------------------------------
// Pair phase

struct TFastGrammar::TPairPhase {
  enum TState : std::uint8_t { InBucket, InTop, Chosen, Fresh, Free };

  struct TRec {
    TSymbol a = 0, b = 0;
    std::uint32_t count = 0;
    std::uint32_t first = None, last = None;  // counted occurrences in sequence order
    std::uint32_t bnext = None;                // bucket list
    std::uint32_t serial = 0;
    TState state = Free;
  };
  struct TEntry {  // a pair of the highest count, valid while its serial holds
    std::uint32_t first, id, serial;
  };

  TFastGrammar &g;
  const std::uint32_t lastNode;
  std::vector<TRec> recs;
  std::vector<std::uint32_t> freeRecs;
  TPairIndex index;  // tracked pairs made before the current step
  // Buckets by count. A pair stays in the bucket of a higher count it had
  // until that bucket comes to the top, where it moves down: counts only
  // fall, so nothing is ever chosen from the wrong bucket.
  const std::uint32_t high;  // the last bucket, for this count and more
  std::uint32_t top;         // no bucket above it holds a pair
  std::vector<std::uint32_t> bucket;
  std::uint32_t current = 0;          // the count being worked off, 0 if none
  std::vector<TEntry> sorted, heap;
  std::size_t sortedAt = 0;
  std::uint32_t serial = 0;
  // The pairs of the current step, all with the new rule r: (s, r) and (r, s).
  TSymbol rule = None;
  std::vector<std::uint32_t> leftOf, rightOf;
  std::vector<std::uint32_t> fresh;

  explicit TPairPhase(TFastGrammar &grammar)
      : g(grammar), lastNode(grammar.FLength - 1), high(std::clamp(grammar.FLength / 64, 4u, HighCount)),
        top(high - 1), bucket(high + 1, None) {}

  // Each node's slot is followed by the links of the occurrence it starts:
  // one cache line serves a rewrite.
  std::uint32_t &onext(std::uint32_t x) { return g.FTable[std::size_t{x} * 3 + 1]; }
  std::uint32_t &oprev(std::uint32_t x) { return g.FTable[std::size_t{x} * 3 + 2]; }

  std::uint32_t bucketOf(std::uint32_t count) const { return std::min(count, high); }

  void occInsertAfter(std::uint32_t id, std::uint32_t pred, std::uint32_t u) {
    TRec &p = recs[id];
    std::uint32_t after;
    if (pred == ListHead) {
      after = p.first;
      p.first = u;
    } else {
      after = onext(pred);
      onext(pred) = u;
    }
    oprev(u) = pred;
    onext(u) = after;
    if (after == None)
      p.last = u;
    else
      oprev(after) = u;
    ++p.count;
  }

  void occAppend(std::uint32_t id, std::uint32_t u) {
    occInsertAfter(id, recs[id].last == None ? ListHead : recs[id].last, u);
  }

  void occRemove(std::uint32_t id, std::uint32_t u) {
    TRec &p = recs[id];
    std::uint32_t before = oprev(u), after = onext(u);
    if (before == ListHead)
      p.first = after;
    else
      onext(before) = after;
    if (after == None)
      p.last = before == ListHead ? None : before;
    else
      oprev(after) = before;
    oprev(u) = NotListed;
    --p.count;
  }

  void bucketLink(std::uint32_t id) {
    TRec &p = recs[id];
    std::uint32_t c = bucketOf(p.count);
    p.bnext = bucket[c];
    bucket[c] = id;
    p.state = InBucket;
  }

  std::uint32_t newRec(TSymbol a, TSymbol b) {
    std::uint32_t id;
    if (!freeRecs.empty()) {
      id = freeRecs.back();
      freeRecs.pop_back();
    } else {
      id = static_cast<std::uint32_t>(recs.size());
      recs.emplace_back();
    }
    recs[id] = TRec{};
    recs[id].a = a;
    recs[id].b = b;
    return id;
  }

  // A pair counted fewer than 3 times can never be chosen again.
  void untrack(std::uint32_t id, bool indexed) {
    TRec &p = recs[id];
    for (std::uint32_t u = p.first; u != None; u = onext(u))
      oprev(u) = NotListed;
    if (indexed)
      index.erase(id, pairKey(p.a, p.b));
    p.state = Free;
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
      untrack(id, true);
  }

  std::uint32_t find(TSymbol a, TSymbol b) const {
    return index.find(pairKey(a, b), [&](std::uint32_t id) { return recs[id].a == a && recs[id].b == b; });
  }

  std::uint32_t lookup(TSymbol a, TSymbol b) {
    if (a == rule)
      return rightOf[b];
    if (b == rule)
      return leftOf[a];
    return find(a, b);
  }

  void removeAt(std::uint32_t u) {
    std::uint32_t id = lookup(g.sym(u), g.sym(g.next(u)));
    assert(id != None && recs[id].state != Chosen);
    occRemove(id, u);
    countFell(id);
  }

  // The run of b that starts at y loses y: the counted pairs of the rest of
  // the run move one node along.
  void shiftRun(std::uint32_t y, TSymbol b) {
    const std::uint32_t id = find(b, b);
    if (id == None)
      return;
    std::uint32_t old = recs[id].count;
    std::uint32_t pred = oprev(y);
    assert(pred != NotListed);
    std::uint32_t u = y;
    for (std::uint32_t i = 0;; ++i) {
      std::uint32_t v = g.next(u);
      if (v == 0 || g.sym(v) != b)
        break;
      if (i % 2 == 0) {
        occRemove(id, u);
      } else {
        occInsertAfter(id, pred, u);
        pred = u;
      }
      u = v;
    }
    if (recs[id].count != old)
      countFell(id);
  }

  // A new pair (p, q), one of them the new rule, at node u.
  void addNew(std::uint32_t u, TSymbol p, TSymbol q) {
    if (p == q && u != 0) {
      std::uint32_t w = g.prev(u);
      if (g.sym(w) == p && oprev(w) != NotListed)
        return;  // overlaps the counted pair before it
    }
    std::uint32_t &slot = p == rule ? rightOf[q] : leftOf[p];
    if (slot == None) {
      slot = newRec(p, q);
      recs[slot].state = Fresh;
      fresh.push_back(slot);
    }
    occAppend(slot, u);
  }

  bool valid(const TEntry &e) const { return recs[e.id].state == InTop && recs[e.id].serial == e.serial; }
  static bool later(const TEntry &x, const TEntry &y) { return x.first > y.first; }

  void pushTop(std::uint32_t id) {
    recs[id].state = InTop;
    recs[id].serial = ++serial;
    heap.push_back(TEntry{recs[id].first, id, serial});
    std::push_heap(heap.begin(), heap.end(), later);
  }

  // Moves every pair of bucket c whose count fell below c to its own bucket;
  // the rest are the pairs counted c times (or more, in the last bucket).
  template <typename TKeep> void sift(std::uint32_t c, TKeep keep) {
    std::uint32_t id = bucket[c];
    bucket[c] = None;
    while (id != None) {
      std::uint32_t following = recs[id].bnext;
      std::uint32_t count = recs[id].count;
      if (count < 3)
        untrack(id, true);
      else if (bucketOf(count) < c)
        bucketLink(id);
      else
        keep(id);
      id = following;
    }
  }

  // The pair with the highest count, the first in the sequence among equals.
  std::uint32_t select() {
    if (bucket[high] != None) {
      std::vector<std::uint32_t> highest;
      sift(high, [&](std::uint32_t id) { highest.push_back(id); });
      if (!highest.empty()) {
        std::uint32_t best = highest[0];
        for (std::uint32_t id : highest)
          if (recs[id].count > recs[best].count ||
              (recs[id].count == recs[best].count && recs[id].first < recs[best].first))
            best = id;
        for (std::uint32_t id : highest)
          if (id != best)
            bucketLink(id);
        return best;
      }
    }
    for (;;) {
      if (current != 0) {
        while (sortedAt < sorted.size() && !valid(sorted[sortedAt]))
          ++sortedAt;
        while (!heap.empty() && !valid(heap.front())) {
          std::pop_heap(heap.begin(), heap.end(), later);
          heap.pop_back();
        }
        bool fromSorted = sortedAt < sorted.size(), fromHeap = !heap.empty();
        if (fromSorted && fromHeap)
          fromSorted = recs[sorted[sortedAt].id].first < recs[heap.front().id].first;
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
      while (top >= 3 && bucket[top] == None)
        --top;
      if (top < 3)
        return None;
      sorted.clear();
      heap.clear();
      sortedAt = 0;
      sift(top, [&](std::uint32_t id) {
        recs[id].state = InTop;
        recs[id].serial = ++serial;
        sorted.push_back(TEntry{recs[id].first, id, serial});
      });
      if (sorted.empty())
        continue;
      current = top;
      std::sort(sorted.begin(), sorted.end(), [](const TEntry &x, const TEntry &y) { return x.first < y.first; });
    }
  }

  void build() {
    const std::uint32_t t = std::max<std::uint32_t>(g.FTerminalCount, 1);
    std::vector<std::uint32_t> counts(std::size_t{t} * t, 0);
    auto walk = [&](auto visit) {
      bool skip = false;
      for (std::uint32_t x = 0; x < lastNode; ++x) {
        TSymbol a = g.sym(x), b = g.sym(x + 1);
        if (a != b) {
          skip = false;
        } else if (skip) {
          skip = false;
          continue;
        } else {
          skip = true;
        }
        visit(x, std::size_t{a} * t + b);
      }
    };
    walk([&](std::uint32_t, std::size_t k) { ++counts[k]; });
    std::vector<std::uint32_t> ids(counts.size(), None);
    for (std::size_t k = 0; k < counts.size(); ++k)
      if (counts[k] >= 3) {
        ids[k] = newRec(static_cast<TSymbol>(k / t), static_cast<TSymbol>(k % t));
        index.insert(pairKey(recs[ids[k]].a, recs[ids[k]].b), ids[k]);
      }
    walk([&](std::uint32_t x, std::size_t k) {
      if (ids[k] != None)
        occAppend(ids[k], x);
    });
    for (std::uint32_t id : ids)
      if (id != None)
        bucketLink(id);
  }

  // The node's line and the lines on either side, where its neighbours lie
  // while gaps are short. A prefetch never faults, so the addresses need no
  // bounds.
  void prefetchNode(std::uint32_t x) const {
    const auto at = reinterpret_cast<std::uintptr_t>(&g.FTable[std::size_t{x} * 3]);
    __builtin_prefetch(reinterpret_cast<const void *>(at));
    __builtin_prefetch(reinterpret_cast<const void *>(at - 32));
    __builtin_prefetch(reinterpret_cast<const void *>(at + 48));
  }

  // The list neighbours of the counted occurrence at u, which its removal
  // writes: on long inputs these are the misses a rewrite waits for most.
  void prefetchLinks(std::uint32_t u) {
    const std::uint32_t before = oprev(u);
    if (before == NotListed)
      return;
    if (before != ListHead)
      __builtin_prefetch(&g.FTable[std::size_t{before} * 3], 1);
    const std::uint32_t after = onext(u);
    if (after != None)
      __builtin_prefetch(&g.FTable[std::size_t{after} * 3], 1);
  }

  void prefetchNeighbours(std::uint32_t x) {
    if (x != 0) {
      std::uint32_t w = g.prev(x);
      index.prefetch(pairKey(g.sym(w), g.sym(x)));
      prefetchLinks(w);
    }
    std::uint32_t y = g.next(x);
    if (y != lastNode) {
      index.prefetch(pairKey(g.sym(y), g.sym(g.next(y))));
      prefetchLinks(y);
    }
  }

  void rewrite(std::uint32_t id) {
    const TSymbol a = recs[id].a, b = recs[id].b;
    recs[id].state = Chosen;
    const TSymbol rhs[2] = {a, b};
    rule = g.addRule(recs[id].count, rhs);
    if (leftOf.size() <= rule) {
      leftOf.resize(std::size_t{rule} + rule / 2 + 1, None);
      rightOf.resize(leftOf.size(), None);
    }
    fresh.clear();
    // The occurrence after next is read one step ahead, and the pairs around
    // the next one and their list links are fetched early: the misses
    // overlap with this rewrite.
    std::uint32_t x = recs[id].first;
    std::uint32_t nextOccurrence = x == None ? None : onext(x);
    if (nextOccurrence != None)
      __builtin_prefetch(&g.FTable[std::size_t{nextOccurrence} * 3]);
    while (x != None) {
      std::uint32_t afterNext = None;
      if (nextOccurrence != None) {
        afterNext = onext(nextOccurrence);
        if (afterNext != None)
          prefetchNode(afterNext);
        prefetchNeighbours(nextOccurrence);
      }
      oprev(x) = NotListed;
      std::uint32_t y = g.next(x);
      // A pair that ends with the last symbol of the list stays.
      if (y == lastNode) {
        x = nextOccurrence;
        nextOccurrence = afterNext;
        continue;
      }
      std::uint32_t z = g.next(y);
      const bool hasLeft = x != 0;
      const std::uint32_t w = hasLeft ? g.prev(x) : 0;
      if (hasLeft && oprev(w) != NotListed)
        removeAt(w);
      if (a != b && g.sym(z) == b)
        shiftRun(y, b);
      else if (oprev(y) != NotListed)
        removeAt(y);
      g.sym(x) = rule;
      g.unlink(y);
      --g.FLiveLength;
      if (hasLeft)
        addNew(w, g.sym(w), rule);
      addNew(x, rule, g.sym(z));
      x = nextOccurrence;
      nextOccurrence = afterNext;
    }
    index.erase(id, pairKey(a, b));
    recs[id].state = Free;
    freeRecs.push_back(id);
    for (std::uint32_t f : fresh) {
      TRec &p = recs[f];
      (p.a == rule ? rightOf[p.b] : leftOf[p.a]) = None;
      if (p.count < 3) {
        untrack(f, false);
        continue;
      }
      index.insert(pairKey(p.a, p.b), f);
      if (current != 0 && p.count == current)
        pushTop(f);
      else
        bucketLink(f);
    }
    rule = None;
  }

  void run() {
    build();
    for (;;) {
      ++g.FStep;
      g.stepStatus();
      std::uint32_t id = select();
      if (id == None)
        return;
      rewrite(id);
    }
  }
};

// ---------------------------------------------------------------------------
// Subsequence phase

struct TFastGrammar::TSubsequencePhase {
  struct TPairRec {
    std::uint32_t count = 0;
    std::uint32_t occ1 = None, occ2 = None;  // counted occurrences in order
    std::uint32_t length = UnknownLength;     // bound of the growth past the pair
  };
  struct TCandidate {
    std::uint32_t length, p1, p2;
  };

  TFastGrammar &g;
  const std::uint32_t limit;  // FindPair never starts a pair at this node or later
  TPairMap<TPairRec> pairs;
  std::vector<TCandidate> heap;
  std::vector<std::uint64_t> touched;
  std::vector<TSymbol> symbols;

  explicit TSubsequencePhase(TFastGrammar &grammar)
      : g(grammar), limit(grammar.FLength - 2) {}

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
    {
      // Two bit maps by hash let only pairs that may occur twice into the
      // tally: most pairs of a compressed list occur once.
      std::size_t bits = 64;
      while (bits < std::size_t{g.FLiveLength} * 8)
        bits *= 2;
      std::vector<std::uint64_t> seen(bits / 64, 0), again(bits / 64, 0);
      auto bitOf = [&](std::uint64_t key) { return ((key * 0x9E3779B97F4A7C15ull) >> 20) & (bits - 1); };
      walkPairs(0, None, [&](std::uint32_t, std::uint64_t key) {
        std::size_t b = bitOf(key);
        std::uint64_t mask = std::uint64_t{1} << (b % 64);
        if (seen[b / 64] & mask)
          again[b / 64] |= mask;
        seen[b / 64] |= mask;
      });
      seen = {};
      TPairTally tally(g.FLiveLength / 16);
      walkPairs(0, None, [&](std::uint32_t, std::uint64_t key) {
        std::size_t b = bitOf(key);
        if (again[b / 64] & (std::uint64_t{1} << (b % 64)))
          tally.add(key);
      });
      std::size_t twice = 0;
      tally.forEach([&](std::uint64_t, std::uint32_t count) { twice += count == 2; });
      pairs.rehash(twice);
      tally.forEach([&](std::uint64_t key, std::uint32_t count) {
        if (count == 2)
          pairs.insert(key, TPairRec{});
      });
    }
    walkPairs(0, None, [&](std::uint32_t u, std::uint64_t key) {
      if (TPairRec *e = pairs.find(key)) {
        (e->count == 0 ? e->occ1 : e->occ2) = u;
        ++e->count;
      }
    });
    // Backwards, so that the candidate one node along is known first.
    std::uint32_t u = g.prev(0);
    for (;;) {
      std::uint32_t v = g.next(u);
      if (v != 0) {
        TPairRec *e = pairs.find(pairKey(g.sym(u), g.sym(v)));
        if (e && e->occ1 == u)
          offer(*e);
      }
      if (u == 0)
        break;
      u = g.prev(u);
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
      g.sym(p) = r;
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

bool TFastGrammar::Run(const TSequence &sequence) {
  status(0, "Grammar Complexity");
  StartTime = daysNow();
  auto started = std::chrono::steady_clock::now();
  reset();
  if (sequence.Count < 2) {
    status(0, "");
    return false;
  }
  // Node numbers and symbols share 31 bits with the gap mark.
  if (sequence.Count >= GapBit - 512) {
    UI().ShowMessage("The sequence of " + std::to_string(sequence.Count) +
                     " symbols is too long for the grammar engine (at most " + std::to_string(GapBit - 513) + ")");
    status(0, "");
    return false;
  }
  FLength = sequence.Count;
  try {
    {
      // Huge pages where the system offers them: the rewrites jump all over
      // the table, and fewer pages mean fewer address translation misses.
      const std::size_t bytes = std::size_t{FLength} * 3 * sizeof(std::uint32_t);
      const std::size_t hugePage = std::size_t{1} << 21;
      void *table = nullptr;
      if (bytes < 4 * hugePage)
        table = std::malloc(bytes);
      else if (posix_memalign(&table, hugePage, bytes) == 0)
        madvise(table, bytes, MADV_HUGEPAGE);
      if (!table)
        throw std::bad_alloc();
      FTable.reset(static_cast<std::uint32_t *>(table));
    }
    FStride = 3;
    for (std::uint32_t i = 0; i < FLength; ++i) {
      FTable[std::size_t{i} * 3] = sequence.Symbols[i];
      FTable[std::size_t{i} * 3 + 2] = NotListed;
    }
    FLiveLength = FLength;
    FTerminalAlphabet = sequence.Alphabet;
    FTerminalCount = static_cast<std::uint32_t>(sequence.Alphabet.size());
    for (TSymbol k = 0; k < FTerminalCount; ++k)
      addRule(1, std::span<const TSymbol>(&k, 1));
    FLastStatus = millisecondsNow();
    status(1, "Looking for pairs...");
    {
      TPairPhase phase(*this);
      phase.run();
    }
    dropLinks();
    status(1, "Looking for large sub-sequences...");
    {
      TSubsequencePhase phase(*this);
      phase.run();
    }
  } catch (const std::bad_alloc &) {
    reset();
    UI().ShowMessage("Out of memory: the grammar of " + std::to_string(sequence.Count) +
                     " symbols does not fit");
    status(0, "");
    return false;
  }
  FK = SequenceCost() + RulesCost();
  FSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EndTime = daysNow();
  FSucceeded = true;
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
  FStride = 1;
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

void TFastGrammar::TFree::operator()(std::uint32_t *p) const { std::free(p); }

void TFastGrammar::dropLinks() {
  for (std::size_t i = 0; i < FLength; ++i)
    FTable[i] = FTable[i * FStride];
  FStride = 1;
  // Shrinking gives the tail back without moving the slots.
  if (void *shrunk = std::realloc(FTable.get(), std::size_t{FLength} * sizeof(std::uint32_t))) {
    (void)FTable.release();
    FTable.reset(static_cast<std::uint32_t *>(shrunk));
  }
}

std::uint32_t TFastGrammar::next(std::uint32_t x) const {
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

std::uint32_t TFastGrammar::prev(std::uint32_t x) const {
  std::uint32_t y = (x == 0 ? FLength : x) - 1;
  if (sym(y) & GapBit)
    y = (sym(y) & ~GapBit) - 1;
  return y;
}

void TFastGrammar::unlink(std::uint32_t y) {
  std::uint32_t start = (sym(y - 1) & GapBit) ? sym(y - 1) & ~GapBit : y;
  std::uint32_t end = (y + 1 < FLength && (sym(y + 1) & GapBit)) ? sym(y + 1) & ~GapBit : y;
  sym(y) = GapBit;
  sym(start) = GapBit | end;
  sym(end) = GapBit | start;
}

std::span<const TSymbol> TFastGrammar::RuleSymbols(TSymbol r) const {
  return std::span<const TSymbol>(FRuleText.data() + FRuleStart[r], FRuleStart[r + 1] - FRuleStart[r]);
}

std::uint64_t TFastGrammar::SequenceCost() const {
  if (FLiveLength == 0)
    return 0;
  std::uint64_t cost = 0, run = 1;
  std::uint32_t x = 0;
  for (std::uint32_t i = 1; i < FLiveLength; ++i) {
    std::uint32_t y = next(x);
    if (sym(y) == sym(x)) {
      ++run;
    } else {
      cost += runCost(run);
      run = 1;
    }
    x = y;
  }
  return cost + runCost(run);
}

std::uint64_t TFastGrammar::RuleCost(TSymbol rule) const {
  std::span<const TSymbol> symbols = RuleSymbols(rule);
  if (symbols.size() < 2)
    return 0;
  std::uint64_t cost = 0, run = 1;
  for (std::size_t i = 1; i < symbols.size(); ++i) {
    if (symbols[i] == symbols[i - 1]) {
      ++run;
    } else {
      cost += runCost(run);
      run = 1;
    }
  }
  return cost + runCost(run);
}

std::uint64_t TFastGrammar::RulesCost() const {
  std::uint64_t cost = 0;
  for (TSymbol r = FTerminalCount; r < RuleCount(); ++r)
    cost += RuleCost(r);
  return cost;
}

std::string TFastGrammar::GetAlphabetText() const {
  return std::string(FTerminalAlphabet.begin(), FTerminalAlphabet.end());
}

std::string TFastGrammar::SymbolText(TSymbol s) const {
  if (s < FTerminalCount)
    return std::string(1, static_cast<char>(FTerminalAlphabet[s]));
  return "[" + std::to_string(s) + "]";
}

std::string TFastGrammar::GetGrammarSequence() const {
  std::string text;
  std::uint32_t x = 0;
  for (std::uint32_t i = 0; i < FLiveLength; ++i, x = next(x))
    text += SymbolText(sym(x));
  return text;
}

std::string TFastGrammar::GetTimeText() const { return GetTimeText(DecimalSeparator()); }

std::string TFastGrammar::GetTimeText(const std::string &decimalSeparator) const {
  return FormatFloat(FSeconds, decimalSeparator) + " seconds";
}

std::string TFastGrammar::RuleText(TSymbol r) const {
  std::string text = "[" + std::to_string(r) + "]-->";
  for (TSymbol s : RuleSymbols(r))
    text += SymbolText(s);
  return text + "\r\n";
}

std::string TFastGrammar::RulesText() const {
  std::string text;
  for (TSymbol r = FTerminalCount; r < RuleCount(); ++r)
    text += RuleText(r);
  return text;
}

std::string TFastGrammar::RulesFrequencyText(bool showExpansion) const {
  std::string text = "Freq.\tRule\tExpands to\r\n";
  for (TSymbol r = FTerminalCount; r < RuleCount(); ++r) {
    std::string line = RuleText(r);
    line.resize(line.size() - 2);
    text += std::to_string(FRuleFrequency[r]) + "\t" + line;
    if (showExpansion)
      text += "\t" + ExpandSymbol(r);
    text += "\r\n";
  }
  return text;
}

std::string TFastGrammar::ExpandSymbol(TSymbol s) const {
  std::string text;
  std::vector<TSymbol> pending{s};
  while (!pending.empty()) {
    TSymbol t = pending.back();
    pending.pop_back();
    if (t < FTerminalCount) {
      text += static_cast<char>(FTerminalAlphabet[t]);
      continue;
    }
    std::span<const TSymbol> symbols = RuleSymbols(t);
    pending.insert(pending.end(), symbols.rbegin(), symbols.rend());
  }
  return text;
}

std::vector<TSymbol> TFastGrammar::WorkingList() const {
  std::vector<TSymbol> symbols;
  symbols.reserve(FLiveLength);
  std::uint32_t x = 0;
  for (std::uint32_t i = 0; i < FLiveLength; ++i, x = next(x))
    symbols.push_back(sym(x));
  return symbols;
}

void TFastGrammar::status(int panel, const std::string &text) const {
  if (FProgress)
    FProgress->Status(panel, text);
}

void TFastGrammar::stepStatus() {
  // Millions of steps: the text is built a few times a second at most.
  if (!FProgress || (FStep > 1 && (FStep & 1023) != 0))
    return;
  std::int64_t now = millisecondsNow();
  if (FStep > 1 && now - FLastStatus < 100)
    return;
  FLastStatus = now;
  FProgress->Status(2, "Step " + std::to_string(FStep) + ", Sequence Length " + std::to_string(FLiveLength));
}
