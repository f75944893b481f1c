// SPDX-License-Identifier: MIT
#include "matrix/TreeGroups.h"

#include "core/Globals.h"
#include "matrix/Newick.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

// Turns trees into groups of taxa, counts the trees that hold each group, and turns the counts
// into support percentages or a consensus tree. Groups read from a tree are first normalised, so
// that equal groups are equal strings and can be map keys: with 5 taxa and no root, 11000 flips to
// 00111 and is kept because 3 + 2 <= 5, while 01111 becomes empty. NodeGroups or NewickGroups
// supply one tree's groups, and Count must be called once per tree for the counts to be comparable
// with the total that SetSupport and ConsensusNewick take.
std::string TTreeGroups::normalised(std::string group, bool rooted) {
  const std::size_t n = group.size();
  if (!rooted && n > 0 && group[0] == '1')
    for (char &c : group)
      c = c == '1' ? '0' : '1';
  const auto members = static_cast<std::size_t>(std::count(group.begin(), group.end(), '1'));
  return members >= 2 && members + (rooted ? 1 : 2) <= n ? group : std::string();
}

std::vector<std::string> TTreeGroups::NodeGroups(const TPhyloTree &tree) {
  const std::vector<TRecPhyloTree> &nodes = tree.TreeNodes;
  const std::size_t n = static_cast<std::size_t>(tree.LeafCount);
  // For each node, the taxa below it. Entry 0, the root, is never filled in, so its group stays
  // empty.
  std::vector<std::string> below(nodes.size(), std::string(n, '0'));
  std::vector<std::string> groups(nodes.size());
  // Inner nodes come after both their children.
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    // Taxon nodes start at 1 and characters at 0, so node 3 sets character 2.
    if (nodes[i].Kind == 1) {
      below[i][i - 1] = '1';
      continue;
    }
    for (std::int32_t child : {nodes[i].Child1, nodes[i].Child2})
      for (std::size_t t = 0; t < n; ++t)
        if (below[child][t] == '1')
          below[i][t] = '1';
    groups[i] = normalised(below[i], Rooted(tree.Method));
  }
  return groups;
}

// Reads the text in one pass. `open` has one member string per unclosed parenthesis, and closing
// one merges it into the string around it. For (A,B,(C,D)); without a root, the inner pair gives
// 0011, which is kept, and the outer one gives 1111, which is used just to check completeness.
// When it returns false, `groups` may hold part of the result.
bool TTreeGroups::NewickGroups(const std::string &newick, const std::vector<std::string> &names, bool rooted,
                               std::vector<std::string> &groups, std::string &error) {
  const std::size_t n = names.size();
  groups.clear();
  std::vector<std::string> open;
  std::string all(n, '0'), seen(n, '0');
  std::size_t at = 0;
  // Reads a name and moves `at` past it. In quotes, a doubled quote stands for one and underscores
  // stay; without quotes, underscores become spaces, so Homo_sapiens matches "Homo sapiens".
  auto readName = [&] {
    std::string name;
    if (at < newick.size() && newick[at] == '\'') {
      for (++at; at < newick.size(); ++at) {
        if (newick[at] == '\'') {
          if (at + 1 < newick.size() && newick[at + 1] == '\'')
            ++at;
          else
            break;
        }
        name += newick[at];
      }
      // Steps over the closing quote. If the quote was never closed this goes past the end, which
      // the tests of `at` against the size allow for.
      ++at;
      return name;
    }
    while (at < newick.size() && std::string("(),:;[ \t\r\n").find(newick[at]) == std::string::npos)
      name += newick[at++];
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
  };
  // Lengths have no part in the groups, so the text after a colon is passed over without being
  // checked as a number.
  auto skipLength = [&] {
    if (at < newick.size() && newick[at] == ':')
      for (++at; at < newick.size() && std::string("(),;").find(newick[at]) == std::string::npos;)
        ++at;
  };
  bool ended = false;
  while (at < newick.size() && !ended) {
    const char c = newick[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') {
      ++at;
    } else if (c == '(') {
      open.emplace_back(n, '0');
      ++at;
    } else if (c == ')') {
      if (open.empty()) {
        error = "unbalanced parentheses";
        return false;
      }
      ++at;
      readName(); // a label of the node, such as a support value
      skipLength();
      std::string group = open.back();
      open.pop_back();
      if (!open.empty()) {
        for (std::size_t t = 0; t < n; ++t)
          if (group[t] == '1')
            open.back()[t] = '1';
        if (std::string key = normalised(group, rooted); !key.empty())
          groups.push_back(key);
      } else {
        all = group;
      }
    } else if (c == ';') {
      ended = true;
    } else {
      const std::string name = readName();
      const auto place = std::find(names.begin(), names.end(), name);
      // A name outside all parentheses is refused as well, since there is no open group to put it
      // in.
      if (place == names.end() || open.empty()) {
        error = "unknown taxon \"" + name + "\"";
        return false;
      }
      const auto t = static_cast<std::size_t>(place - names.begin());
      if (seen[t] == '1') {
        error = "taxon \"" + name + "\" named twice";
        return false;
      }
      seen[t] = open.back()[t] = '1';
      skipLength();
    }
  }
  if (!ended || !open.empty() || all != std::string(n, '1')) {
    error = ended && open.empty() ? "the tree does not hold every taxon" : "the tree is not complete";
    return false;
  }
  // One split can turn up twice: ((A,B),(C,D)); without a root gives 1100, flipped to 0011, and
  // then 0011 itself. The sort brings such pairs together for unique.
  std::sort(groups.begin(), groups.end());
  groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
  return true;
}

void TTreeGroups::Count(const std::vector<std::string> &groups, std::map<std::string, int> &counts) {
  // The set makes a tree count once per group even where two nodes share a split, as on both sides
  // of the top node of an unrooted tree. The empty strings of nodes without a group are then
  // dropped.
  std::set<std::string> once(groups.begin(), groups.end());
  once.erase(std::string());
  for (const std::string &group : once)
    ++counts[group];
}

void TTreeGroups::SetSupport(TPhyloTree &tree, const std::map<std::string, int> &counts, int total) {
  const std::vector<std::string> groups = NodeGroups(tree);
  tree.Support.assign(groups.size(), std::numeric_limits<double>::quiet_NaN());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].empty() || total <= 0)
      continue;
    // A group missing from the counts was in no tree and gets 0, unlike the NaN of a node without
    // a group. A count of 30 in 40 trees gives 75.
    const auto place = counts.find(groups[i]);
    tree.Support[i] = 100.0 * (place == counts.end() ? 0 : place->second) / total;
  }
}

std::string TTreeGroups::ConsensusNewick(const std::map<std::string, int> &counts, int total,
                                         const std::vector<std::string> &names, bool rooted) {
  const std::size_t n = names.size();
  if (n == 0)
    return ";";
  struct TGroup {
    std::string Members;
    std::size_t Size;
    int Count;
  };
  // Node 0 holds every taxon; the others are the majority groups, larger
  // ones first, so a group's parent comes before it.
  std::vector<TGroup> groups{{std::string(n, '1'), n, total}};
  // Two groups that are each in more than half of the trees share at least one tree, so they are
  // nested or disjoint and fit into one consensus tree. The test is strict: of 10 trees, 5 are not
  // enough and 6 are.
  for (const auto &[members, count] : counts)
    if (2 * count > total && members.size() == n && !normalised(members, rooted).empty())
      groups.push_back(
          {members, static_cast<std::size_t>(std::count(members.begin(), members.end(), '1')), count});
  // The sort starts after node 0, which must stay in front as the parent of last resort. Groups of
  // equal size keep the order of the map, so the output is repeatable.
  std::stable_sort(groups.begin() + 1, groups.end(),
                   [](const TGroup &a, const TGroup &b) { return a.Size > b.Size; });
  auto contains = [](const std::string &outer, const std::string &inner) {
    for (std::size_t t = 0; t < inner.size(); ++t)
      if (inner[t] == '1' && outer[t] != '1')
        return false;
    return true;
  };
  // Children of each group: (first taxon, group index or -1 - taxon).
  std::vector<std::vector<std::pair<std::size_t, long>>> children(groups.size());
  // Looks at the groups before `before` only: a group passes its own index so as not to find
  // itself, a single taxon passes the full size. With no match the parent is node 0.
  auto parentOf = [&](const std::string &members, std::size_t before) {
    std::size_t parent = 0;
    for (std::size_t g = 1; g < before; ++g)
      if (contains(groups[g].Members, members))
        parent = g; // the later, the smaller
    return parent;
  };
  for (std::size_t g = 1; g < groups.size(); ++g)
    children[parentOf(groups[g].Members, g)].push_back({groups[g].Members.find('1'), static_cast<long>(g)});
  for (std::size_t t = 0; t < n; ++t) {
    std::string single(n, '0');
    single[t] = '1';
    // Taxon 0 is stored as -1 and taxon 3 as -4, so a negative number is always a taxon and cannot
    // be mistaken for group 0.
    children[parentOf(single, groups.size())].push_back({t, -1 - static_cast<long>(t)});
  }
  std::string text;
  // Written by an explicit stack, as deep trees may come.
  struct TStep {
    long Node;
    std::size_t Next;
  };
  // Orders the children by their first taxon, so the text follows matrix order and not the sizes
  // of the groups.
  for (auto &list : children)
    std::sort(list.begin(), list.end());
  std::vector<TStep> stack{{0, 0}};
  while (!stack.empty()) {
    TStep &step = stack.back();
    if (step.Node < 0) {
      text += NewickName(names[static_cast<std::size_t>(-1 - step.Node)]);
      stack.pop_back();
      continue;
    }
    const auto &list = children[static_cast<std::size_t>(step.Node)];
    if (step.Next < list.size()) {
      text += step.Next == 0 ? "(" : ",";
      // Next is advanced before the push, because the push may move the stack and leave `step`
      // dangling. The continue then fetches the top anew.
      stack.push_back({list[step.Next++].second, 0});
      continue;
    }
    text += ")";
    // Node 0 gets no label, as it holds every taxon in any tree. A group found in 6 of 8 trees is
    // closed with )75.
    if (step.Node > 0)
      text += FloatToStrC(100.0 * groups[static_cast<std::size_t>(step.Node)].Count / total);
    stack.pop_back();
  }
  return text + ";";
}
