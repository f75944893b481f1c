// SPDX-License-Identifier: MIT
#include "matrix/MatrixText.h"
#include "matrix/TextGrid.h"
#include "matrix/TreeDrawing.h"

#include "support/TempDir.h"

#include <QFile>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// The texts of every <text> element of an SVG file.
std::set<std::string> svgTexts(const std::string &fileName) {
  QFile file(QString::fromStdString(fileName));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  std::set<std::string> texts;
  // atEnd() also turns true on a parse error, so a broken file ends the loop and is reported
  // below.
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("text"))
      texts.insert(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toStdString());
  // EXPECT and not ASSERT, as a fatal check cannot be used in a function that returns a value.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return texts;
}

TEST(TreeSvg, LabelsStayText) {
  TTextGrid grid;
  PasteDemo(grid);
  TPhyloTree tree;
  tree.Title = "Primates";
  tree.SubTitle = "demo";
  tree.Footer = "Quorvant";
  tree.ShowNodeLabel = true;
  int col, row;
  ASSERT_TRUE(tree.BuildTree(grid, ".", col, row));
  TTempDir dir;
  // The ending is in capitals on purpose: choosing SVG by name must not depend on case.
  const std::string file = dir.File("tree.SVG");
  ASSERT_TRUE(IsSvgName(file));
  ASSERT_TRUE(SaveTree(tree, file));

  QSvgRenderer renderer(QString::fromStdString(file));
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 300, 300));
  const std::set<std::string> texts = svgTexts(file);
  // Each label must be the whole text of one element, so a name split over two elements would
  // fail. Five taxa give inner nodes 6 to 9, hence the numbers.
  for (const char *label : {"Human", "Chimpanzee", "Gorilla", "Orangutan", "Gibbon", "Primates", "demo",
                            "Quorvant", "Root", "6", "9"})
    EXPECT_TRUE(texts.count(label)) << label;
}

TEST(TreeSvg, UnwritableFileFails) {
  TPhyloTree tree;
  tree.BuildTree(std::vector<std::string>{"a", "b"}, {1});
  TTempDir dir;
  // The test never creates the folder "missing", so the file cannot be opened for writing.
  EXPECT_FALSE(SaveTree(tree, dir.File("missing/tree.svg")));
  EXPECT_FALSE(IsSvgName(dir.File("tree.png")));
}

// Support values stand beside their inner nodes, rounded to whole percent,
// and nodes without one get no text.
TEST(TreeSvg, SupportValuesAreDrawnBesideInnerNodes) {
  TPhyloTree tree;
  // Row by row: b-a 1, then c-a 5, c-b 5, then d-a 5, d-b 5, d-c 1. So a,b and c,d pair up as
  // nodes 5 and 6, and node 7 joins them.
  tree.BuildTree({"a", "b", "c", "d"}, {1, 5, 5, 5, 5, 1});
  // NaN marks a node without a value. Node 7 keeps it and must add no text to the count below.
  tree.Support.assign(tree.TreeNodes.size(), std::nan(""));
  tree.Support[5] = 66.6666666666667;
  // A half goes up: 12.5 has to read 13, where rounding to even would give 12.
  tree.Support[6] = 12.5;
  TTempDir dir;
  const std::string name = dir.File("support.svg");
  ASSERT_TRUE(SaveTreeSvg(tree, name));
  const std::set<std::string> texts = svgTexts(name);
  EXPECT_TRUE(texts.count("67"));
  EXPECT_TRUE(texts.count("13"));
  EXPECT_EQ(texts.size(), 7u); // four taxa, the two values and the title
}

} // namespace
