#include "matrix/Newick.h"

#include "core/Globals.h"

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
  auto height = [&](int i) { return nodes[i].Kind == 2 ? nodes[i].Value / 2 : 0.0; };

  // Written without recursion: a tree of many taxa may be very deep.
  std::string text;
  struct TStep {
    int Node;
    int Parent;
    int Stage;  // 0 open, 1 between the children, 2 close
  };
  std::vector<TStep> stack{{nodes[0].Child1, -1, 0}};
  while (!stack.empty()) {
    TStep &step = stack.back();
    const TRecPhyloTree &node = nodes[step.Node];
    if (node.Kind == 2 && step.Stage == 0) {
      text += '(';
      step.Stage = 1;
      stack.push_back({node.Child1, step.Node, 0});
      continue;
    }
    if (node.Kind == 2 && step.Stage == 1) {
      text += ',';
      step.Stage = 2;
      stack.push_back({node.Child2, step.Node, 0});
      continue;
    }
    if (node.Kind == 2)
      text += ')';
    else
      text += NewickName(node.Label);
    if (step.Parent >= 0)
      text += ':' + FloatToStrC(height(step.Parent) - height(step.Node));
    stack.pop_back();
  }
  return text + ";";
}
