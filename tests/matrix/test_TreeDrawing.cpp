// SPDX-License-Identifier: MIT
#include "matrix/MatrixText.h"
#include "matrix/TextGrid.h"
#include "matrix/TreeDrawing.h"

#include "support/TempDir.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

QImage demoImage(bool showNodeLabel) {
  TTextGrid grid;
  PasteDemo(grid);
  TPhyloTree tree;
  int col, row;
  tree.BuildTree(grid, ".", col, row);
  tree.Title = "Phylogenetic Tree for Demo Matrix";
  tree.Footer = "Quorvant";
  tree.ShowNodeLabel = showNodeLabel;
  return DrawTree(tree);
}

const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), yellow = qRgb(255, 255, 225);

} // namespace

// The demo tree at 300 x 300 with label width 50: Chimpanzee (230, 64), Human
// (230, 112), node 6 (188, 88), node 7 (146, 124), node 9 (62, 211), root (20, 211).
TEST(TreeDrawing, LinesAndDotsSitOnTheLayoutPixels) {
  QImage image = demoImage(false);
  ASSERT_EQ(image.size(), QSize(300, 300));
  struct {
    int X, Y;
    QRgb Colour;
    const char *What;
  } pixels[] = {
      {5, 100, white, "outside the plot area"},
      {100, 50, yellow, "inside the plot area"},
      {229, 279, yellow, "last pixel of the plot area"},
      {230, 150, white, "right of the plot area"},
      {20, 280, white, "below the plot area"},
      {200, 64, black, "branch of node 6 to Chimpanzee"},
      {188, 100, black, "node 6 between its children"},
      {146, 100, black, "node 7 between its children"},
      {160, 124, yellow, "right of node 7 on its own row"},
      {40, 211, black, "root line"},
      {62, 230, black, "node 9 down to Gibbon"},
      {228, 112, black, "dot of Human, left edge"},
      {232, 112, black, "dot of Human, right edge"},
      {230, 111, white, "dot of Human, inside"},
      {190, 88, yellow, "no dot at node 6"},
      {20, 209, yellow, "no dot at the root"},
  };
  for (const auto &p : pixels)
    EXPECT_EQ(image.pixel(p.X, p.Y), p.Colour) << p.What;
}

TEST(TreeDrawing, NodeLabelsAddDotsAtInnerNodesAndTheRoot) {
  QImage image = demoImage(true);
  EXPECT_EQ(image.pixel(190, 88), black);
  EXPECT_EQ(image.pixel(20, 209), black);
  // "Root" is written below the root.
  bool text = false;
  for (int y = 215; y < 228; ++y)
    for (int x = 20; x < 45; ++x)
      text = text || qGray(image.pixel(x, y)) < 128;
  EXPECT_TRUE(text);
}

TEST(TreeDrawing, SavesBmpUnlessThePngNameAsksOtherwise) {
  TTempDir dir;
  QImage image = demoImage(false);
  ASSERT_TRUE(SaveTreeImage(image, dir.File("tree.bmp")));
  ASSERT_TRUE(SaveTreeImage(image, dir.File("tree")));
  ASSERT_TRUE(SaveTreeImage(image, dir.File("tree.PNG")));
  EXPECT_EQ(TTempDir::Read(dir.File("tree.bmp")).substr(0, 2), "BM");
  EXPECT_EQ(TTempDir::Read(dir.File("tree")).substr(0, 2), "BM");
  EXPECT_EQ(TTempDir::Read(dir.File("tree.PNG")).substr(1, 3), "PNG");
  EXPECT_EQ(QImage(QString::fromStdString(dir.File("tree.bmp"))).pixel(200, 64), black);
  EXPECT_FALSE(SaveTreeImage(image, dir.File("missing/tree.bmp")));
}

// A dot is as wide as a blank, so the pixels where "x.txt" is darker than
// "x txt" are the dot's. It must be more than a pixel and stand apart from
// the letters, at every image size the matrix window offers.
TEST(TreeDrawing, LabelsKeepTheirDots) {
  auto label = [](const char *text, int size, QPoint &at) {
    TPhyloTree tree;
    tree.BuildTree(std::vector<std::string>{text, "b"}, {1});
    tree.ImageWidth = tree.ImageHeight = size;
    QImage image = DrawTree(tree);
    at = QPoint(tree.TreeNodes[1].X + 4, tree.TreeNodes[1].Y - 7);
    return image;
  };
  for (int size : {100, 200, 300, 400, 500, 600, 800, 1000, 1200}) {
    QPoint at;
    const QImage dot = label("x.txt", size, at), blank = label("x txt", size, at);
    int dotPixels = 0, touching = 0;
    for (int y = at.y(); y < at.y() + 14; ++y)
      for (int x = at.x(); x < at.x() + 30; ++x) {
        if (qGray(blank.pixel(x, y)) - qGray(dot.pixel(x, y)) < 64)
          continue;
        ++dotPixels;
        // A dark pixel of the letters right beside it merges the dot into them.
        for (int dx = -1; dx <= 1; dx += 2)
          touching += qGray(blank.pixel(x + dx, y)) < 128;
      }
    EXPECT_GE(dotPixels, 2) << size;
    EXPECT_EQ(touching, 0) << size;
  }
}

// A thousand taxa fitted: a row of at least 12 pixels each, no two names on
// one row, and the longest name inside the picture.
TEST(TreeDrawing, FitToTheTreeGivesEveryTaxonItsRowAndEveryNameItsWidth) {
  std::vector<std::string> names;
  std::vector<double> lower;
  for (int j = 0; j < 1000; ++j) {
    names.push_back(j == 500 ? "Homo sapiens neanderthalensis" : "t" + std::to_string(j));
    for (int i = 0; i < j; ++i)
      lower.push_back((i * 7 + j * 13) % 101 + 1);
  }
  TPhyloTree tree;
  tree.BuildTree(names, lower);
  tree.FitToTree = true;
  const QImage image = DrawTree(tree);
  EXPECT_GE(image.height(), 40 + 20 + 12 * 1000);
  EXPECT_EQ(image.height(), tree.ImageHeight);
  std::vector<int> rows;
  for (int i = 1; i <= 1000; ++i)
    rows.push_back(tree.TreeNodes[i].Y);
  std::sort(rows.begin(), rows.end());
  for (std::size_t k = 1; k < rows.size(); ++k)
    ASSERT_GE(rows[k] - rows[k - 1], 12);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(10);
  const int longest = QFontMetrics(font).horizontalAdvance(QStringLiteral("Homo sapiens neanderthalensis"));
  EXPECT_GE(tree.PlotRight() + 4 + longest, 0);
  EXPECT_LE(tree.PlotRight() + 4 + longest, tree.ImageWidth);

  // Unfitted, the settings stay as they were.
  TPhyloTree plain;
  plain.BuildTree(names, lower);
  EXPECT_EQ(DrawTree(plain).size(), QSize(300, 300));
  EXPECT_EQ(plain.LabelWidth, 50);
}
