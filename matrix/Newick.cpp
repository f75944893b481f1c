#include "matrix/Newick.h"

#include "core/Globals.h"

#include <cmath>
#include <utility>
#include <vector>

std::string NewickName(const std::string &name) {
  if (name.find_first_of(" \t\r\n()[]':;,_") == std::string::npos)
    return name;
  std::string quoted = "'";
  for (char c : name) {
    quoted += c;
    if (c == '\'')
      quoted += '\'';
  }
  return quoted + "'";
}

std::string NewickText(const TPhyloTree &tree) {
  const std::vector<TRecPhyloTree> &nodes = tree.TreeNodes;
  if (nodes.size() < 2)
    return ";";
  const bool joined = tree.Method == TTreeMethod::NeighborJoining;
  auto height = [&](int i) { return nodes[i].Kind == 2 ? nodes[i].Value / 2 : 0.0; };
  auto branch = [&](int parent, int child) {
    return joined ? nodes[child].Length : height(parent) - height(child);
  };
  // A neighbor-joining tree is unrooted: its top node's zero branch to the
  // last join is left out, so the top shows that join's three neighbours.
  const int top = nodes[0].Child1;
  auto children = [&](int i) {
    const TRecPhyloTree &node = nodes[i];
    const TRecPhyloTree &last = nodes[node.Child2];
    if (joined && i == top && last.Kind == 2 && last.Length == 0)
      return std::vector<int>{node.Child1, last.Child1, last.Child2};
    return std::vector<int>{node.Child1, node.Child2};
  };

  // Written without recursion: a tree of many taxa may be very deep.
  std::string text;
  struct TStep {
    int Node;
    int Parent;
    std::size_t Next;  // the next child to write
  };
  std::vector<TStep> stack{{top, -1, 0}};
  while (!stack.empty()) {
    TStep &step = stack.back();
    const TRecPhyloTree &node = nodes[step.Node];
    if (node.Kind == 2) {
      const std::vector<int> kids = children(step.Node);
      if (step.Next < kids.size()) {
        text += step.Next == 0 ? '(' : ',';
        const int parent = step.Node;
        stack.push_back({kids[step.Next++], parent, 0});
        continue;
      }
      text += ')';
      if (step.Node < static_cast<int>(tree.Support.size()) && std::isfinite(tree.Support[step.Node]))
        text += FloatToStrC(tree.Support[step.Node]);
    } else {
      text += NewickName(node.Label);
    }
    if (step.Parent >= 0)
      text += ':' + FloatToStrC(branch(step.Parent, step.Node));
    stack.pop_back();
  }
  return text + ";";
}
