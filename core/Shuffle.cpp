// SPDX-License-Identifier: MIT
#include "core/Shuffle.h"

#include "core/Random.h"

#include <unordered_map>
#include <utility>

namespace {

struct TRecPreserve {
  const char *Caption;
  const char *Name;
};

const TRecPreserve Choices[] = {{"Only Symbols", "symbols"},
                                {"Symbol Frequencies", "frequencies"},
                                {"Pairs and Symbols", "pairs"},
                                {"Triples, Pairs, Symbols", "triples"}};

} // namespace

const char *PreserveCaption(TPreserve preserve) { return Choices[static_cast<int>(preserve)].Caption; }

const char *PreserveName(TPreserve preserve) { return Choices[static_cast<int>(preserve)].Name; }

bool PreserveFromName(const std::string &name, TPreserve &preserve) {
  for (int i = 0; i < 4; ++i)
    if (name == Choices[i].Name) {
      preserve = static_cast<TPreserve>(i);
      return true;
    }
  return false;
}

// Symbols need no neighbours at all: even an empty sequence has its (empty)
// surrogate.
std::uint32_t PreserveMinimum(TPreserve preserve) {
  return preserve == TPreserve::Symbols ? 0 : static_cast<std::uint32_t>(preserve) + 1;
}

std::string TShuffle::TooShortMessage(std::uint32_t count, TPreserve preserve) {
  return std::to_string(count) + (count == 1 ? " symbol is" : " symbols are") + " too few for \"" +
         PreserveCaption(preserve) + "\" surrogates (at least " + std::to_string(PreserveMinimum(preserve)) +
         " needed)";
}

bool TShuffle::SurrogateText(const TSequence &sequence, TPreserve preserve, std::string &text) {
  text.clear();
  if (sequence.Count < PreserveMinimum(preserve))
    return false;
  if (preserve == TPreserve::Symbols) {
    text = sequence.RandomText();
    return true;
  }
  TRandomLock lock;
  RandomizeOnce();
  std::vector<std::uint16_t> symbols = sequence.Symbols.Values();
  symbols.resize(sequence.Count);
  if (preserve == TPreserve::Frequencies)
    permute(symbols);
  else
    kletShuffle(symbols, preserve == TPreserve::Pairs ? 2 : 3);
  text.resize(symbols.size());
  for (std::size_t i = 0; i < symbols.size(); ++i)
    text[i] = static_cast<char>(sequence.Alphabet[symbols[i]]);
  return true;
}

void TShuffle::permute(std::vector<std::uint16_t> &symbols) {
  for (std::size_t i = symbols.size(); i > 1; --i)
    std::swap(symbols[i - 1], symbols[RandomIndex(static_cast<std::uint32_t>(i))]);
}

// A sequence with the same k-let counts is an Eulerian path through the
// multigraph whose vertices are the (k-1)-lets and whose edges are the
// k-lets, from the first (k-1)-let to the last. A uniform one: draw the
// last exits of all vertices as a random arborescence towards the last
// vertex (Wilson's loop-erased walks, weighted by edge multiplicity), put
// every other exit in random order before it, and walk from the start.
void TShuffle::kletShuffle(std::vector<std::uint16_t> &symbols, int k) {
  const std::size_t n = symbols.size();
  const int prefix = k - 1;
  auto key = [&](std::size_t at) {
    std::uint64_t value = 0;
    for (int j = 0; j < prefix; ++j)
      value = value << 16 | symbols[at + j];
    return value;
  };
  struct TEdge {
    std::uint32_t To;
    std::uint16_t Symbol;
  };
  std::unordered_map<std::uint64_t, std::uint32_t> vertexOf;
  std::vector<std::vector<TEdge>> exits;
  auto vertex = [&](std::size_t at) {
    auto [place, added] = vertexOf.try_emplace(key(at), static_cast<std::uint32_t>(exits.size()));
    if (added)
      exits.emplace_back();
    return place->second;
  };
  const std::uint32_t start = vertex(0);
  std::uint32_t from = start;
  for (std::size_t i = 1; i + prefix <= n; ++i) {
    const std::uint32_t to = vertex(i);
    exits[from].push_back({to, symbols[i + prefix - 1]});
    from = to;
  }
  const std::uint32_t last = from;
  const std::size_t vertices = exits.size();

  std::vector<char> inTree(vertices, 0);
  std::vector<std::uint32_t> next(vertices, 0);
  inTree[last] = 1;
  for (std::uint32_t v = 0; v < vertices; ++v) {
    for (std::uint32_t u = v; !inTree[u]; u = exits[u][next[u]].To)
      next[u] = RandomIndex(static_cast<std::uint32_t>(exits[u].size()));
    for (std::uint32_t u = v; !inTree[u]; u = exits[u][next[u]].To)
      inTree[u] = 1;
  }
  for (std::uint32_t u = 0; u < vertices; ++u) {
    std::vector<TEdge> &out = exits[u];
    std::size_t free = out.size();
    if (u != last && !out.empty()) {
      std::swap(out[next[u]], out.back());
      --free;
    }
    for (std::size_t i = free; i > 1; --i)
      std::swap(out[i - 1], out[RandomIndex(static_cast<std::uint32_t>(i))]);
  }
  std::vector<std::size_t> used(vertices, 0);
  std::size_t at = static_cast<std::size_t>(prefix);
  for (std::uint32_t u = start; used[u] < exits[u].size(); ++at) {
    const TEdge &edge = exits[u][used[u]++];
    symbols[at] = edge.Symbol;
    u = edge.To;
  }
}
