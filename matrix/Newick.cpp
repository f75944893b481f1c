// SPDX-License-Identifier: MIT
#include "matrix/Newick.h"

#include "core/Globals.h"
#include "matrix/MatrixText.h"

#include <string_view>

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
  const bool joined = tree.Method == TTreeMethod::NeighborJoining || tree.OwnLengths;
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
    std::size_t Next; // the next child to write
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

namespace {

// A node of Newick text as read, before the table is made.
struct TReadNode {
  std::string Name;
  double Length = 0;
  std::vector<int> Children;
};

} // namespace

bool ParseNewick(const std::string &text, TPhyloTree &tree, std::string &error) {
  std::vector<TReadNode> read;
  std::size_t i = 0;
  auto blanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
      ++i;
  };
  auto fail = [&](const std::string &why) {
    error = why + " at character " + std::to_string(i + 1);
    return false;
  };
  // A name: quoted ('' stands for '), or up to the next special character;
  // "_" in an unquoted name is a blank.
  auto name = [&](std::string &out) {
    blanks();
    if (i < text.size() && text[i] == '\'') {
      for (++i; i < text.size(); ++i) {
        if (text[i] == '\'') {
          if (i + 1 < text.size() && text[i + 1] == '\'') {
            out += '\'';
            ++i;
            continue;
          }
          ++i;
          return true;
        }
        out += text[i];
      }
      return false;
    }
    while (i < text.size() && std::string_view("()[]':;,\t\r\n ").find(text[i]) == std::string_view::npos)
      out += text[i] == '_' ? ' ' : text[i], ++i;
    return true;
  };
  std::vector<int> open; // the nodes whose children are being read
  read.push_back({});
  int current = 0;
  for (;;) {
    blanks();
    if (i < text.size() && text[i] == '[') {
      const std::size_t end = text.find(']', i);
      if (end == std::string::npos)
        return fail("a comment has no end");
      i = end + 1;
      continue;
    }
    if (i < text.size() && text[i] == '(') {
      ++i;
      open.push_back(current);
      read.push_back({});
      current = static_cast<int>(read.size()) - 1;
      read[static_cast<std::size_t>(open.back())].Children.push_back(current);
      continue;
    }
    // The end of a node: its name and length.
    if (!name(read[static_cast<std::size_t>(current)].Name))
      return fail("a quoted name has no end");
    blanks();
    if (i < text.size() && text[i] == ':') {
      ++i;
      blanks();
      std::size_t end = i;
      while (end < text.size() &&
             std::string_view("+-.0123456789eE").find(text[end]) != std::string_view::npos)
        ++end;
      double length = 0;
      if (!ParseDistance(std::string_view(text).substr(i, end - i), ".", length))
        return fail("a branch length is not a number");
      read[static_cast<std::size_t>(current)].Length = length;
      i = end;
      blanks();
    }
    if (i < text.size() && text[i] == ',') {
      if (open.empty())
        return fail("a comma outside the brackets");
      ++i;
      read.push_back({});
      current = static_cast<int>(read.size()) - 1;
      read[static_cast<std::size_t>(open.back())].Children.push_back(current);
      continue;
    }
    if (i < text.size() && text[i] == ')') {
      if (open.empty())
        return fail("a closing bracket too many");
      ++i;
      current = open.back();
      open.pop_back();
      continue;
    }
    if (!open.empty())
      return fail("a bracket is not closed");
    if (i >= text.size() || text[i] != ';')
      return fail("the tree does not end with \";\"");
    ++i;
    blanks();
    if (i < text.size())
      return fail("more text after the tree");
    break;
  }
  const int top = 0;
  // ";" alone is the empty tree, as NewickText writes it.
  if (read.size() == 1 && read[0].Name.empty() && text.find(':') == std::string::npos) {
    tree.StartTree({});
    tree.OwnLengths = true;
    return true;
  }
  // Taxa in the order they appear, then inner nodes children first.
  std::vector<std::string> names;
  std::vector<int> taxonOf(read.size(), 0);
  {
    std::vector<int> stack{top};
    while (!stack.empty()) {
      const int x = stack.back();
      stack.pop_back();
      const TReadNode &node = read[static_cast<std::size_t>(x)];
      if (node.Children.empty()) {
        names.push_back(node.Name);
        taxonOf[static_cast<std::size_t>(x)] = static_cast<int>(names.size());
      }
      for (std::size_t k = node.Children.size(); k-- > 0;)
        stack.push_back(node.Children[k]);
    }
  }
  tree.StartTree(names);
  tree.OwnLengths = true;
  // Post order; a node of k children becomes k - 1 joins from the right,
  // the extra ones with branch 0, a node of one child passes it on.
  std::vector<int> indexOf(read.size(), 0);
  struct TStep {
    int Node;
    std::size_t Next;
  };
  std::vector<TStep> stack{{top, 0}};
  while (!stack.empty()) {
    TStep &step = stack.back();
    const TReadNode &node = read[static_cast<std::size_t>(step.Node)];
    if (step.Next < node.Children.size()) {
      const int child = node.Children[step.Next++];
      stack.push_back({child, 0});
      continue;
    }
    int index = taxonOf[static_cast<std::size_t>(step.Node)];
    // A node of one child stands for a longer branch of that child.
    if (node.Children.size() == 1)
      read[static_cast<std::size_t>(step.Node)].Length +=
          read[static_cast<std::size_t>(node.Children[0])].Length;
    if (!node.Children.empty()) {
      index = indexOf[static_cast<std::size_t>(node.Children.back())];
      for (std::size_t k = node.Children.size() - 1; k-- > 0;) {
        const int child = indexOf[static_cast<std::size_t>(node.Children[k])];
        const int merged = tree.AddMerge(child, index, 0);
        tree.TreeNodes[static_cast<std::size_t>(child)].Length =
            read[static_cast<std::size_t>(node.Children[k])].Length;
        if (k + 2 == node.Children.size())
          tree.TreeNodes[static_cast<std::size_t>(index)].Length =
              read[static_cast<std::size_t>(node.Children.back())].Length;
        else
          tree.TreeNodes[static_cast<std::size_t>(index)].Length = 0;
        index = merged;
      }
      if (!node.Name.empty())
        tree.TreeNodes[static_cast<std::size_t>(index)].Label = node.Name;
    }
    indexOf[static_cast<std::size_t>(step.Node)] = index;
    stack.pop_back();
  }
  tree.TreeNodes[0].Child1 = indexOf[static_cast<std::size_t>(top)];
  return true;
}
