// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <string>
#include <vector>

class QPainter;

// The picture of a distance matrix: a heat map whose rows and columns are
// the taxa in the leaf order of their UPGMA tree, the tree drawn to its left
// and the names to the right, so groups of close taxa show as dark blocks on
// the diagonal. Needs a QGuiApplication for the texts.
class THeatMap {
public:
  std::vector<std::string> Names;
  std::vector<double> Lower; // laid out as TPhyloTree::BuildTree takes it
  std::string Title = "Relative Distance d(x,y)";
  std::string SubTitle;

  // Builds the tree, the order and the geometry; call after setting the data.
  void Layout();
  // The taxa, by matrix index, from the top row down.
  const std::vector<int> &Order() const { return FOrder; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The cell of the row and column at those places of Order.
  QRect CellRect(int row, int col) const;
  // The colour of a distance: dark for 0, light for the largest.
  QColor Colour(double d) const;

  void Paint(QPainter &painter) const;
  QImage Image() const;
  QByteArray Svg() const;
  // SVG for a name ending in .svg, PNG for .png, else BMP; atomically.
  bool Save(const std::string &fileName) const;

  static constexpr int Top = 45;
  static constexpr int TreeWidth = 120;

private:
  double distance(int i, int j) const;
  std::vector<int> FOrder;
  // The tree's elbows: per inner node its place (x, y) and its children's.
  struct TRecElbow {
    double X, Y1, Y2, X1, X2;
  };
  std::vector<TRecElbow> FElbows;
  double FMax = 1;
  int FCell = 20, FWidth = 0, FHeight = 0, FLabelWidth = 0;
};
