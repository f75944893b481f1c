// SPDX-License-Identifier: MIT
#include "matrix/TreeDrawing.h"

#include "core/Globals.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace {

// Lays out a tree and paints it through a QPainter, so that one painting routine serves both the
// raster image and the SVG. The saving functions choose the format from the file name, build the
// whole picture in memory and then hand the bytes to AtomicWriteFile. FitTree has to run before an
// image or page is sized, because it can raise ImageWidth and ImageHeight; PaintTree draws at the
// sizes it finds. A tree passed in without const is changed on the way: fitting sets its label
// width and painting lays it out again.
const QColor plotColour(255, 255, 225);

// Texts are placed by their top-left corner.
void drawText(QPainter &painter, int x, int y, const std::string &text) {
  // The large rectangle just gives the text room; with left and top alignment its size does not
  // move the text.
  painter.drawText(QRect(x, y, 100000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromStdString(text));
}

void drawDot(QPainter &painter, const TRecPhyloTree &node) {
  painter.drawEllipse(QRect(node.X - 2, node.Y - 2, 4, 4));
}

// FitTree measures the names with this same font, so a change here alters both the reserved label
// width and the drawn texts. The size is in pixels because the row height and the label offsets
// are too.
QFont treeFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(10);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// A bar of a round length (1, 2 or 5 times a power of ten) about a fifth of
// the width the branches take, under the tree with its length.
void drawScaleBar(QPainter &painter, const TPhyloTree &tree) {
  // Written as a negation so that a NaN scale is refused along with zero and negative ones; the
  // division and the logarithm below need a positive value.
  if (!(tree.Scale > 0))
    return;
  // Dividing pixels by Scale gives a length in tree units: 400 pixels of branches at 1000 pixels
  // per unit make 0.08, and the power of ten below that is 0.01.
  const double wanted = (tree.PlotRight() - TPhyloTree::ScaleLeft) / 5.0 / tree.Scale;
  double length = std::pow(10.0, std::floor(std::log10(wanted)));
  for (double factor : {2.0, 5.0, 10.0})
    if (length * factor <= wanted)
      length = std::pow(10.0, std::floor(std::log10(wanted))) * factor;
  const int pixels = static_cast<int>(std::lround(length * tree.Scale));
  const int x = TPhyloTree::ScaleLeft, y = tree.PlotBottom() - TPhyloTree::ScaleBarHeight / 2;
  painter.drawLine(x, y, x + pixels, y);
  painter.drawLine(x, y - 3, x, y + 3);
  painter.drawLine(x + pixels, y - 3, x + pixels, y + 3);
  drawText(painter, x + pixels + 4, y - 7, FloatToStrC(RoundTo15Digits(length)));
}

} // namespace

void FitTree(TPhyloTree &tree) {
  if (!tree.FitToTree)
    return;
  const QFontMetrics metrics(treeFont());
  int widest = 0;
  // Node 0 is the root, so the taxa are nodes 1 to LeafCount. The second test keeps the loop
  // inside a node table shorter than that.
  for (int i = 1; i <= tree.LeafCount && i < static_cast<int>(tree.TreeNodes.size()); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(tree.TreeNodes[i].Label)));
  // The name starts 4 pixels right of its taxon; 4 more keep it off the border.
  tree.LabelWidth = widest + 8;
  // Rows of at least 12 pixels, so names of 10 never touch, and at least
  // 100 pixels of branches.
  tree.ImageHeight = std::max(tree.ImageHeight, TPhyloTree::PlotTop + 20 + 12 * tree.LeafCount +
                                                    (tree.ToScale ? TPhyloTree::ScaleBarHeight : 0));
  // Both sizes can only grow here, so a larger size set by the caller is kept, and fitting the
  // same tree again changes nothing.
  tree.ImageWidth = std::max(tree.ImageWidth, 2 * TPhyloTree::PlotLeft + 100 + tree.LabelWidth);
}

QImage DrawTree(TPhyloTree &tree) {
  FitTree(tree);
  // QImage makes a null image from a size of zero or less, and a painter cannot work on that,
  // hence the minimum of 1.
  QImage image(tree.ImageWidth < 1 ? 1 : tree.ImageWidth, tree.ImageHeight < 1 ? 1 : tree.ImageHeight,
               QImage::Format_RGB32);
  // A new QImage has uninitialised pixels, so it must be filled before anything is drawn.
  image.fill(Qt::white);
  DrawTree(tree, image, tree.ShowNodeLabel);
  return image;
}

void DrawTree(TPhyloTree &tree, QImage &image, bool showNodeLabel) {
  QPainter painter(&image);
  PaintTree(tree, painter, showNodeLabel);
}

void PaintTree(TPhyloTree &tree, QPainter &painter, bool showNodeLabel) {
  // Comes before all drawing, as the dots, labels and branches below are placed by the X and Y of
  // the nodes.
  tree.LayoutTree();
  const int height = tree.ImageHeight;
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Smoothed texts: at 10 px a dot drawn in black and white alone shrinks to
  // one pixel against its letter, so "x.txt" reads as "x txt".
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(treeFont());
  // Keeps long titles and labels inside the picture's own area, whatever device the painter works
  // on.
  painter.setClipRect(QRect(0, 0, tree.ImageWidth, height));
  // A pen of width 0 is cosmetic: it stays one pixel wide under any scaling of the painter.
  painter.setPen(QPen(Qt::black, 0));

  // A QRect made from two points includes both of them, so the 1 is taken off to end the area just
  // before PlotRight and PlotBottom.
  const QRect plot(QPoint(TPhyloTree::PlotLeft, TPhyloTree::PlotTop),
                   QPoint(tree.PlotRight() - 1, tree.PlotBottom() - 1));
  painter.fillRect(plot, plotColour);
  painter.setBrush(Qt::white);

  drawText(painter, 10, 5, tree.Title);
  drawText(painter, 10, 20, tree.SubTitle);
  drawText(painter, 10, height - 15, tree.Footer);

  const std::vector<TRecPhyloTree> &nodes = tree.TreeNodes;
  const int n = tree.LeafCount;
  // The plot area and the titles are already painted at this point, so a tree without taxa still
  // gives a picture. Past this test the root and all n taxa can be indexed.
  if (n <= 0 || static_cast<int>(nodes.size()) < n + 1)
    return;
  const TRecPhyloTree &root = nodes[0];
  if (showNodeLabel) {
    drawDot(painter, root);
    drawText(painter, root.X, root.Y + 4, root.Label);
  }
  for (int i = 1; i <= n; ++i) {
    drawDot(painter, nodes[i]);
    drawText(painter, nodes[i].X + 4, nodes[i].Y - 7, nodes[i].Label);
  }
  if (showNodeLabel)
    for (std::size_t i = n + 1; i < nodes.size(); ++i) {
      drawDot(painter, nodes[i]);
      drawText(painter, nodes[i].X + 4, nodes[i].Y - 7, nodes[i].Label);
    }
  // Support in whole percent below and right of its node, clear of the label.
  for (std::size_t i = n + 1; i < nodes.size() && i < tree.Support.size(); ++i)
    if (std::isfinite(tree.Support[i]))
      drawText(painter, nodes[i].X + 3, nodes[i].Y + 2, std::to_string(std::lround(tree.Support[i])));
  // The branches are drawn after the dots and therefore run over them.
  for (std::size_t i = n + 1; i < nodes.size(); ++i) {
    const TRecPhyloTree &node = nodes[i], &a = nodes[node.Child1], &b = nodes[node.Child2];
    // A bracket through both children: with a at (80,10), b at (60,30) and the node at X 40, the
    // line goes (80,10), (40,10), (40,30), (60,30).
    const QPoint points[4] = {{a.X, a.Y}, {node.X, a.Y}, {node.X, b.Y}, {b.X, b.Y}};
    painter.drawPolyline(points, 4);
  }
  const TRecPhyloTree &top = nodes[root.Child1];
  painter.drawLine(root.X, root.Y, top.X, top.Y);
  if (tree.ToScale)
    drawScaleBar(painter, tree);
}

// The bytes go through AtomicWriteFile rather than QSaveFile, which would
// put a regular file in the place of a device such as /dev/full.
namespace {

// An empty outcome means success. It is copied to `failure` too, so a successful save clears an
// old reason there; a null pointer is skipped.
bool written(TOutcome outcome, TOutcome *failure) {
  if (failure)
    *failure = outcome;
  return !outcome;
}

} // namespace

bool SaveTreeImage(const QImage &image, const std::string &fileName, TOutcome *failure) {
  QString name = QString::fromStdString(fileName);
  const char *format = name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? "PNG" : "BMP";
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The encoding goes to memory first, so if it fails the file on disk has not been touched.
  if (!image.save(&buffer, format))
    return written(FailureOf(0, "the image could not be encoded"), failure);
  return written(AtomicWriteFile(fileName, bytes.toStdString()), failure);
}

QImage PictureImage(const QSize &size, const TPaintFunction &paint) {
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  paint(painter);
  return image;
}

QByteArray PictureSvg(const QSize &size, const std::string &title, const TPaintFunction &paint) {
  QBuffer buffer;
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  // Page size and view box are the same, so one painter unit is one SVG unit. Both must be set
  // before the painter starts on the generator.
  const QSize page = size.expandedTo(QSize(1, 1));
  generator.setSize(page);
  generator.setViewBox(QRect(QPoint(0, 0), page));
  generator.setTitle(QString::fromStdString(title));
  QPainter painter(&generator);
  painter.fillRect(QRect(QPoint(0, 0), page), Qt::white);
  paint(painter);
  // The generator writes the document to the buffer when painting ends, so the data must not be
  // read before this call.
  painter.end();
  return buffer.data();
}

bool SavePicture(const QSize &size, const std::string &title, const TPaintFunction &paint,
                 const std::string &fileName) {
  if (!IsSvgName(fileName))
    return SaveTreeImage(PictureImage(size, paint), fileName);
  const QByteArray svg = PictureSvg(size, title, paint);
  return !svg.isEmpty() && !AtomicWriteFile(fileName, svg.toStdString());
}

QByteArray TreeSvg(TPhyloTree &tree) {
  FitTree(tree);
  return PictureSvg(QSize(tree.ImageWidth, tree.ImageHeight), tree.Title,
                    [&](QPainter &painter) { PaintTree(tree, painter, tree.ShowNodeLabel); });
}

bool SaveTreeSvg(TPhyloTree &tree, const std::string &fileName, TOutcome *failure) {
  const QByteArray svg = TreeSvg(tree);
  if (svg.isEmpty())
    return written(FailureOf(0, "the picture could not be drawn"), failure);
  return written(AtomicWriteFile(fileName, svg.toStdString()), failure);
}

bool IsSvgName(const std::string &fileName) {
  return QString::fromStdString(fileName).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

bool SaveTree(TPhyloTree &tree, const std::string &fileName, TOutcome *failure) {
  return IsSvgName(fileName) ? SaveTreeSvg(tree, fileName, failure)
                             : SaveTreeImage(DrawTree(tree), fileName, failure);
}
