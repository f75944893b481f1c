// SPDX-License-Identifier: MIT
#include "DemoMatrix.h"

#include "matrix/Newick.h"
#include "matrix/PhyloTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the way from a tree to Newick text and back. Trees come from BuildTree or from
// ParseNewick, and NewickText writes either kind, so most checks compare texts instead of nodes.
// Names are quoted where a reader would otherwise change them, and text that is no tree is refused
// with a reason and a character position.
TEST(Newick, WritesHeightsAsBranchLengths) {
  TPhyloTree tree;
  int col, row;
  tree.BuildTree(demo(), ".", col, row);
  // A join stands at half its distance, and a branch is the difference of two heights. Human and
  // Chimpanzee join at 0.095 / 2 = 0.0475 and Gorilla at 0.1155 / 2 = 0.05775, so the branch
  // between is 0.01025.
  EXPECT_EQ(NewickText(tree),
            "(Gibbon:0.1105,(Orangutan:0.0965,(Gorilla:0.05775,(Human:0.0475,Chimpanzee:0.0475)"
            ":0.01025):0.03875):0.014);");
  tree.BuildTree(std::vector<std::string>{"solo"}, {});
  EXPECT_EQ(NewickText(tree), "solo;");
  tree.BuildTree(std::vector<std::string>{"Homo sapiens", "it's"}, {0.5});
  EXPECT_EQ(NewickText(tree), "('Homo sapiens':0.25,'it''s':0.25);");
}

TEST(Newick, QuotesNamesReadersWouldChange) {
  struct {
    const char *Name, *Written;
  } cases[] = {
      {"Human", "Human"}, {"seq 1.txt", "'seq 1.txt'"}, {"a_b", "'a_b'"}, {"x(1)", "'x(1)'"},
      {"a:b", "'a:b'"},   {"a,b;", "'a,b;'"},           {"[c]", "'[c]'"}, {"/data/s1.fa", "/data/s1.fa"}};
  // An underscore needs quotes because an unquoted one is read as a blank. Slashes and dots have
  // no meaning in Newick and stay bare.
  for (const auto &c : cases)
    EXPECT_EQ(NewickName(c.Name), c.Written);
}

TEST(Newick, WrittenTreesReadBackToTheSameText) {
  TTextGrid grid;
  PasteDemo(grid);
  for (TTreeMethod method : {TTreeMethod::UPGMA, TTreeMethod::WPGMA, TTreeMethod::NeighborJoining}) {
    TPhyloTree tree;
    tree.Method = method;
    int col = 0, row = 0;
    ASSERT_TRUE(tree.BuildTree(grid, ".", col, row));
    // A label with a blank and quotes makes the round trip depend on quoting and on the doubling
    // of inner quotes.
    tree.TreeNodes[2].Label = "Pan 'troglodytes'";
    TPhyloTree again;
    std::string error;
    ASSERT_TRUE(ParseNewick(NewickText(tree), again, error)) << error;
    EXPECT_EQ(NewickText(again), NewickText(tree));
    EXPECT_EQ(again.LeafCount, 5);
  }
  TPhyloTree tree;
  std::string error;
  ASSERT_TRUE(ParseNewick("[a comment] ((A,B)90:1e-1, C_c:2, 'D''s':3)root;\n", tree, error)) << error;
  EXPECT_EQ(tree.LeafCount, 4);
  EXPECT_EQ(tree.TreeNodes[3].Label, "C c");
  EXPECT_EQ(tree.TreeNodes[4].Label, "D's");
  // Branches without a length are written as 0, and the labels of inner nodes, here "90" and
  // "root", are not written back.
  EXPECT_EQ(NewickText(tree), "((A:0,B:0):0.1,'C c':2,'D''s':3);");
  // Brackets around a single child add no node of their own; their lengths add up, 1 + 2 + 0.5 =
  // 3.5.
  ASSERT_TRUE(ParseNewick("(((A:1):2):0.5,B:3);", tree, error)) << error;
  EXPECT_EQ(NewickText(tree), "(A:3.5,B:3);");
}

TEST(Newick, RefusesTextThatIsNoTree) {
  const struct {
    const char *Text, *Error;
  } cases[] = {{"(a,b", "a bracket is not closed at character 5"},
               {"(a,b));", "a closing bracket too many at character 6"},
               {"a,b;", "a comma outside the brackets at character 2"},
               {"(a:x,b);", "a branch length is not a number at character 4"},
               {"(a,b)", "the tree does not end with \";\" at character 6"},
               {"(a,b); (c,d);", "more text after the tree at character 8"},
               {"('a,b);", "a quoted name has no end at character 8"}};
  // Positions count from 1, and a fault found at the end points one past the text: "(a,b" has four
  // characters and reports 5.
  for (const auto &c : cases) {
    TPhyloTree tree;
    std::string error;
    EXPECT_FALSE(ParseNewick(c.Text, tree, error)) << c.Text;
    EXPECT_EQ(error, c.Error) << c.Text;
  }
}

} // namespace
