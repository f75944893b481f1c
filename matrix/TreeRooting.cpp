// SPDX-License-Identifier: MIT
#include "matrix/TreeRooting.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct TEdge {
  int To;
  double Length;
};

// The tree as an undirected graph over the node indexes 1 ... size - 1.
std::vector<std::vector<TEdge>> graphOf(const TPhyloTree &tree) {
  std::vector<std::vector<TEdge>> graph(tree.TreeNodes.size());
  for (std::size_t i = static_cast<std::size_t>(tree.LeafCount) + 1; i < tree.TreeNodes.size(); ++i) {
    const TRecPhyloTree &node = tree.TreeNodes[i];
    for (int child : {node.Child1, node.Child2}) {
      const double length = tree.BranchLength(child, static_cast<int>(i));
      graph[i].push_back({child, length});
      graph[static_cast<std::size_t>(child)].push_back({static_cast<int>(i), length});
    }
  }
  return graph;
}

// Distances and the parent of every node on the way from `from`.
void walk(const std::vector<std::vector<TEdge>> &graph, int from, std::vector<double> &distance,
          std::vector<int> &parent) {
  distance.assign(graph.size(), 0.0);
  parent.assign(graph.size(), -1);
  std::vector<int> stack{from};
  parent[static_cast<std::size_t>(from)] = from;
  while (!stack.empty()) {
    const int x = stack.back();
    stack.pop_back();
    for (const TEdge &edge : graph[static_cast<std::size_t>(x)])
      if (parent[static_cast<std::size_t>(edge.To)] < 0) {
        parent[static_cast<std::size_t>(edge.To)] = x;
        distance[static_cast<std::size_t>(edge.To)] = distance[static_cast<std::size_t>(x)] + edge.Length;
        stack.push_back(edge.To);
      }
  }
}

double edgeLength(const std::vector<std::vector<TEdge>> &graph, int a, int b) {
  for (const TEdge &edge : graph[static_cast<std::size_t>(a)])
    if (edge.To == b)
      return edge.Length;
  return 0;
}

// Builds the node table again with the root on the branch (a, b), `fromA`
// away from a.
void rebuild(TPhyloTree &tree, const std::vector<std::vector<TEdge>> &graph, int a, int b, double fromA) {
  const int n = tree.LeafCount;
  std::vector<TRecPhyloTree> nodes(tree.TreeNodes.begin(), tree.TreeNodes.begin() + n + 1);
  const double total = edgeLength(graph, a, b);
  // Each side in post order without recursion: a node's children are the
  // neighbours other than where the walk came from; a node with one child
  // is passed through, its branches added up.
  auto side = [&](int start, int cameFrom, double length) {
    struct TStep {
      int Node, From;
      double Length;
      std::vector<std::pair<int, double>> Done; // new index and branch of each child
      std::size_t Next = 0;
    };
    std::vector<TStep> stack;
    stack.push_back({start, cameFrom, length, {}, 0});
    std::pair<int, double> result{0, 0};
    while (!stack.empty()) {
      TStep &step = stack.back();
      const std::vector<TEdge> &edges = graph[static_cast<std::size_t>(step.Node)];
      if (step.Node <= n) {
        result = {step.Node, step.Length};
      } else if (step.Next < edges.size()) {
        const TEdge edge = edges[step.Next++];
        if (edge.To != step.From)
          stack.push_back({edge.To, step.Node, edge.Length, {}, 0});
        continue;
      } else if (step.Done.size() == 1) {
        result = {step.Done[0].first, step.Done[0].second + step.Length};
      } else {
        // Two or more children: joined from the right, the extra joins at 0.
        std::pair<int, double> joined = step.Done.back();
        for (std::size_t k = step.Done.size() - 1; k-- > 0;) {
          TRecPhyloTree node;
          node.Kind = 2;
          node.Child1 = step.Done[k].first;
          node.Child2 = joined.first;
          nodes[static_cast<std::size_t>(node.Child1)].Length = step.Done[k].second;
          nodes[static_cast<std::size_t>(node.Child2)].Length = joined.second;
          node.Label = std::to_string(nodes.size());
          nodes.push_back(node);
          joined = {static_cast<int>(nodes.size()) - 1, 0.0};
        }
        result = {joined.first, step.Length};
      }
      stack.pop_back();
      if (!stack.empty())
        stack.back().Done.push_back(result);
    }
    return result;
  };
  const std::pair<int, double> left = side(a, b, fromA);
  const std::pair<int, double> right = side(b, a, total - fromA);
  TRecPhyloTree top;
  top.Kind = 2;
  top.Child1 = left.first;
  top.Child2 = right.first;
  nodes[static_cast<std::size_t>(left.first)].Length = left.second;
  nodes[static_cast<std::size_t>(right.first)].Length = right.second;
  top.Label = std::to_string(nodes.size());
  nodes.push_back(top);
  nodes[0].Child1 = static_cast<std::int32_t>(nodes.size()) - 1;
  nodes[0].Length = 0;
  tree.TreeNodes = std::move(nodes);
  // Support belonged to the groups of the old numbering.
  tree.Support.clear();
  tree.MergeCount = static_cast<int>(tree.TreeNodes.size()) - n - 1;
  tree.OwnLengths = true;
}

} // namespace

bool RootAtMidpoint(TPhyloTree &tree) {
  const int n = tree.LeafCount;
  if (n < 2 || static_cast<int>(tree.TreeNodes.size()) != 2 * n)
    return false;
  const std::vector<std::vector<TEdge>> graph = graphOf(tree);
  std::vector<double> distance;
  std::vector<int> parent;
  // The taxon farthest from taxon 1, then the one farthest from it: the
  // two ends of the longest path (the first met on ties).
  auto farthest = [&](int from) {
    walk(graph, from, distance, parent);
    int best = 1;
    for (int i = 2; i <= n; ++i)
      if (distance[static_cast<std::size_t>(i)] > distance[static_cast<std::size_t>(best)])
        best = i;
    return best;
  };
  const int end = farthest(1);
  const int start = farthest(end);
  const double half = distance[static_cast<std::size_t>(start)] / 2;
  // From start towards end until the middle is passed.
  int x = start;
  while (parent[static_cast<std::size_t>(x)] != x &&
         distance[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])] >= half)
    x = parent[static_cast<std::size_t>(x)];
  const int up = parent[static_cast<std::size_t>(x)];
  if (up == x) {
    rebuild(tree, graph, x, graph[static_cast<std::size_t>(x)].front().To, 0);
    return true;
  }
  // The middle lies on the branch (x, up), distance[x] - half from x.
  rebuild(tree, graph, x, up, distance[static_cast<std::size_t>(x)] - half);
  return true;
}

bool RootAtOutgroup(TPhyloTree &tree, const std::string &name, std::string &error) {
  const int n = tree.LeafCount;
  int taxon = 0;
  for (int i = 1; i <= n && i < static_cast<int>(tree.TreeNodes.size()); ++i)
    if (tree.TreeNodes[static_cast<std::size_t>(i)].Label == name) {
      taxon = i;
      break;
    }
  if (taxon == 0) {
    error = "no taxon is called " + name;
    return false;
  }
  if (n < 2 || static_cast<int>(tree.TreeNodes.size()) != 2 * n) {
    error = "the tree has only one taxon";
    return false;
  }
  const std::vector<std::vector<TEdge>> graph = graphOf(tree);
  const TEdge &branch = graph[static_cast<std::size_t>(taxon)].front();
  rebuild(tree, graph, taxon, branch.To, branch.Length / 2);
  return true;
}
