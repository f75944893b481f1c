// SPDX-License-Identifier: MIT
#include "matrix/HeatMap.h"

#include "matrix/PhyloTree.h"
#include "matrix/TreeDrawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Colour mixes cells between these two ends, nearColour at distance 0 and farColour at FMax. The
// scale bar in Paint takes the same pair, so a change here keeps bar and cells in step.
const QColor nearColour(8, 48, 107);
const QColor farColour(247, 251, 255);

// Layout measures the names with this font and Paint draws them with it; if the two differed,
// FLabelWidth would no longer fit the names.
QFont labelFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  return font;
}

} // namespace

double THeatMap::distance(int i, int j) const {
  if (i == j)
    return 0;
  if (i > j)
    std::swap(i, j);
  // Taxon j has j distances, to taxa 0 ... j - 1, and j * (j - 1) / 2 cells come before them. The
  // pair (3, 1) is swapped to i = 1, j = 3 and reads index 3 + 1 = 4. The cast comes first so that
  // the product is not made in int.
  return Lower[static_cast<std::size_t>(j) * (j - 1) / 2 + i];
}

void THeatMap::Layout() {
  const int n = static_cast<int>(Names.size());
  FOrder.clear();
  FElbows.clear();
  FMax = 0;
  for (double d : Lower)
    FMax = std::max(FMax, d);
  // Without a distance above 0 the maximum becomes 1, so that Colour does not divide by zero.
  if (!(FMax > 0))
    FMax = 1;
  // The map aims at 480 pixels: 30 taxa get cells of 16, 10 taxa would get 48 and are held to 32,
  // and 200 would get 2 and are raised to 4, which makes the map 800 wide.
  FCell = n > 0 ? std::clamp(480 / n, 4, 32) : 32;
  const QFontMetrics metrics(labelFont());
  FLabelWidth = 0;
  for (const std::string &name : Names)
    FLabelWidth = std::max(FLabelWidth, metrics.horizontalAdvance(QString::fromStdString(name)));
  FLabelWidth = std::min(FLabelWidth, 300);
  FWidth = std::max(10 + TreeWidth + n * FCell + 6 + FLabelWidth + 10, 320);
  FHeight = Top + n * FCell + 50;
  if (n == 0)
    return;

  TPhyloTree tree;
  tree.BuildTree(Names, Lower);
  const std::vector<TRecPhyloTree> &nodes = tree.TreeNodes;
  // Leaves from the top down, first children first; without recursion, as
  // trees may be deep.
  std::vector<double> y(nodes.size(), 0), x(nodes.size(), 0);
  // Node 0 only points to the root, and taxon t is node t + 1, hence the i - 1 below. Child2 is
  // pushed before Child1 so that Child1 is popped, and placed, first.
  std::vector<int> stack{nodes[0].Child1};
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    if (nodes[i].Kind == 1) {
      // The size of FOrder before the push is the row this leaf gets; the half puts its line in
      // the middle of that row.
      y[i] = Top + (static_cast<double>(FOrder.size()) + 0.5) * FCell;
      FOrder.push_back(i - 1);
    } else {
      stack.push_back(nodes[i].Child2);
      stack.push_back(nodes[i].Child1);
    }
  }
  double top = 0;
  for (std::size_t i = static_cast<std::size_t>(n) + 1; i < nodes.size(); ++i)
    top = std::max(top, nodes[i].Value);
  const double right = 10 + TreeWidth - 4;
  // An inner node reads the places of its children, so they must have lower indices than their
  // parent.
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    // Leaves sit at 126 and the node with the largest Value at 126 - 110 = 16; one of half that
    // Value lands at 71. When no Value is above 0, every node stays at the right edge.
    x[i] = nodes[i].Kind == 1 || top <= 0 ? right : right - nodes[i].Value / top * (TreeWidth - 10);
    if (nodes[i].Kind == 2) {
      y[i] = (y[nodes[i].Child1] + y[nodes[i].Child2]) / 2;
      FElbows.push_back(
          {x[i], y[nodes[i].Child1], y[nodes[i].Child2], x[nodes[i].Child1], x[nodes[i].Child2]});
    }
  }
}

QRect THeatMap::CellRect(int row, int col) const {
  return QRect(10 + TreeWidth + col * FCell, Top + row * FCell, FCell, FCell);
}

// Distances outside 0 ... FMax take the nearest end colour. Half of FMax gives red 8 + 239 * 0.5 =
// 127.5, rounded to 128.
QColor THeatMap::Colour(double d) const {
  const double t = std::clamp(d / FMax, 0.0, 1.0);
  auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return QColor(mix(nearColour.red(), farColour.red()), mix(nearColour.green(), farColour.green()),
                mix(nearColour.blue(), farColour.blue()));
}

// Draws from what Layout stored together with Names and Lower, so changed data needs a new Layout
// first. Without taxa only the titles and the scale are drawn.
void THeatMap::Paint(QPainter &painter) const {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(labelFont());
  painter.setPen(Qt::black);
  painter.drawText(QRect(10, 5, FWidth - 20, 16), Qt::AlignLeft, QString::fromStdString(Title));
  painter.drawText(QRect(10, 20, FWidth - 20, 16), Qt::AlignLeft, QString::fromStdString(SubTitle));
  const int n = static_cast<int>(FOrder.size());
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      painter.fillRect(CellRect(r, c), Colour(distance(FOrder[r], FOrder[c])));
  painter.setPen(QPen(Qt::black, 0));
  for (const TRecElbow &elbow : FElbows) {
    painter.drawLine(QPointF(elbow.X, elbow.Y1), QPointF(elbow.X, elbow.Y2));
    painter.drawLine(QPointF(elbow.X, elbow.Y1), QPointF(elbow.X1, elbow.Y1));
    painter.drawLine(QPointF(elbow.X, elbow.Y2), QPointF(elbow.X2, elbow.Y2));
  }
  const int labels = 10 + TreeWidth + n * FCell + 6;
  // Rows under 8 pixels, which means from 61 taxa on, are too low for the 11-pixel font, so the
  // names are left out.
  if (FCell >= 8)
    for (int r = 0; r < n; ++r)
      painter.drawText(QRect(labels, CellRect(r, 0).top(), FLabelWidth + 4, FCell),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(Names[static_cast<std::size_t>(FOrder[r])]));
  // The scale: a bar from 0 to the largest distance.
  const QRect bar(10 + TreeWidth, Top + n * FCell + 12, std::max(n * FCell, 120), 10);
  QLinearGradient gradient(bar.topLeft(), bar.topRight());
  gradient.setColorAt(0, nearColour);
  gradient.setColorAt(1, farColour);
  painter.fillRect(bar, gradient);
  painter.drawRect(bar);
  painter.drawText(QRect(bar.left(), bar.bottom() + 2, 120, 14), Qt::AlignLeft, QStringLiteral("0"));
  painter.drawText(QRect(bar.right() - 200, bar.bottom() + 2, 206, 14), Qt::AlignRight,
                   QString::number(FMax, 'g', 4));
}

QImage THeatMap::Image() const {
  return PictureImage(QSize(FWidth, FHeight), [this](QPainter &painter) { Paint(painter); });
}

QByteArray THeatMap::Svg() const {
  return PictureSvg(QSize(FWidth, FHeight), Title, [this](QPainter &painter) { Paint(painter); });
}

bool THeatMap::Save(const std::string &fileName) const {
  return SavePicture(
      QSize(FWidth, FHeight), Title, [this](QPainter &painter) { Paint(painter); }, fileName);
}
