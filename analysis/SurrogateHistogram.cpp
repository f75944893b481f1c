// SPDX-License-Identifier: MIT
#include "analysis/SurrogateHistogram.h"

#include "core/Globals.h"
#include "matrix/TreeDrawing.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Draws surrogate statistics as a stack of histogram panels, one below the other under two title
// lines. Image, Svg and Save all hand the same Paint to a picture helper with the size from Width
// and Height(), so the three outputs share one layout. Within Paint, Plot gives a panel's pixel
// rectangle, Range its span of K, and X joins the two to turn a K into a column. Nothing is
// cached: each call works from Records as they stand, and an index must be below Records.size().
const QColor plotColour(255, 255, 225);
const QColor barColour(0, 70, 160);
const QColor markColour(220, 0, 0);

QString qs(const std::string &text) { return QString::fromStdString(text); }

} // namespace

int TSurrogateHistogram::Height() const { return Top + static_cast<int>(Records.size()) * PanelHeight + 25; }

// The rectangle includes both corner points. With Width 640, record 0 spans (50, 65) to (620,
// 175), so it is 571 wide and 111 high; record 1 starts 170 lower, at 235. The 60 pixels left of
// each panel hold its heading above and the axis texts below.
QRect TSurrogateHistogram::Plot(std::size_t index) const {
  const int top = Top + static_cast<int>(index) * PanelHeight + 20;
  return QRect(QPoint(50, top), QPoint(Width - 20, top + PanelHeight - 60));
}

void TSurrogateHistogram::Range(std::size_t index, double &low, double &high) const {
  const TRecSurrogateStatistics &record = Records[index];
  // Starting from Cm keeps the mark inside the axis even when it lies outside all surrogates, and
  // gives a valid range when there are none.
  low = high = static_cast<double>(record.Cm);
  for (std::uint64_t k : record.SurrogateK) {
    low = std::min(low, static_cast<double>(k));
    high = std::max(high, static_cast<double>(k));
  }
  // Room for the outer bars and the mark at either end.
  const double margin = std::max(1.0, (high - low) * 0.05);
  // The margin is at least 1, so high - low is at least 2 and X never divides by zero. Values from
  // 100 to 200 give 95 to 205; a single value of 100 gives 99 to 101.
  low -= margin;
  high += margin;
}

// Scans the record's surrogates again through Range on each call, so the cost grows with their
// number.
double TSurrogateHistogram::X(std::size_t index, double k) const {
  double low = 0, high = 1;
  Range(index, low, high);
  const QRect plot = Plot(index);
  return plot.left() + (k - low) / (high - low) * plot.width();
}

void TSurrogateHistogram::Paint(QPainter &painter) const {
  painter.setRenderHint(QPainter::Antialiasing, false);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(10, 5, Width - 20, 16), Qt::AlignLeft, qs(Title));
  painter.drawText(QRect(10, 20, Width - 20, 16), Qt::AlignLeft, qs(SubTitle));
  for (std::size_t i = 0; i < Records.size(); ++i) {
    const TRecSurrogateStatistics &record = Records[i];
    const QRect plot = Plot(i);
    painter.setPen(Qt::black);
    painter.drawText(QRect(10, plot.top() - 18, Width - 20, 16), Qt::AlignLeft,
                     qs(record.Name + ":  Cm = " + std::to_string(record.Cm) +
                        ",  <C> = " + FloatToStrC(record.C) + ",  p = " + FloatToStrC(record.P) +
                        ",  N = " + std::to_string(record.SurrogateK.size())));
    painter.fillRect(plot, plotColour);
    painter.drawRect(plot);
    double low = 0, high = 1;
    Range(i, low, high);
    // One bar per value of K when there are few, else about 40 bins.
    const double span = high - low;
    // Bins are a whole number of K wide. A span of 110 gives ceil(2.75) = 3 and 38 counters, one
    // more than the span needs, so rounding at the upper end stays inside the vector.
    const double width = std::max(1.0, std::ceil(span / 40));
    std::vector<int> counts(static_cast<std::size_t>(std::ceil(span / width)) + 1, 0);
    for (std::uint64_t k : record.SurrogateK)
      ++counts[static_cast<std::size_t>((static_cast<double>(k) - low) / width)];
    // At least 1, so that a record without surrogates doesn't divide by zero below.
    const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    painter.drawText(QRect(0, plot.top() - 6, plot.left() - 4, 14), Qt::AlignRight, QString::number(most));
    painter.drawText(QRect(0, plot.bottom() - 8, plot.left() - 4, 14), Qt::AlignRight, QStringLiteral("0"));
    for (std::size_t b = 0; b < counts.size(); ++b) {
      if (counts[b] == 0)
        continue;
      const double start = low + static_cast<double>(b) * width;
      const int x0 = static_cast<int>(std::lround(X(i, start))),
                x1 = static_cast<int>(std::lround(X(i, start + width)));
      const int h =
          static_cast<int>(std::lround(static_cast<double>(counts[b]) / most * (plot.height() - 5)));
      // The bar's lowest row is the plot's bottom row. One pixel is left free between neighbours,
      // but a bar is never narrower than one pixel.
      painter.fillRect(QRect(x0, plot.bottom() - h + 1, std::max(1, x1 - x0 - 1), h), barColour);
    }
    painter.setPen(Qt::black);
    // Rounded inwards, so both labels name whole values of K that lie on the axis.
    for (double k : {std::ceil(low), std::floor(high)})
      painter.drawText(QRectF(X(i, k) - 40, plot.bottom() + 3, 80, 14), Qt::AlignHCenter,
                       QString::number(k, 'f', 0));
    painter.drawText(QRect(plot.left(), plot.bottom() + 17, plot.width(), 14), Qt::AlignHCenter,
                     QStringLiteral("K of the surrogates"));
    const int cm = static_cast<int>(std::lround(X(i, static_cast<double>(record.Cm))));
    // Drawn after the bars so that it stays visible over them, three pixels wide and centred on
    // Cm.
    painter.fillRect(QRect(cm - 1, plot.top() + 1, 3, plot.height() - 1), markColour);
    painter.setPen(markColour);
    painter.drawText(QRect(cm + 4, plot.top() + 2, 60, 14), Qt::AlignLeft, QStringLiteral("Cm"));
  }
}

QImage TSurrogateHistogram::Image() const {
  return PictureImage(QSize(Width, Height()), [this](QPainter &painter) { Paint(painter); });
}

QByteArray TSurrogateHistogram::Svg() const {
  return PictureSvg(QSize(Width, Height()), Title, [this](QPainter &painter) { Paint(painter); });
}

bool TSurrogateHistogram::Save(const std::string &fileName) const {
  return SavePicture(
      QSize(Width, Height()), Title, [this](QPainter &painter) { Paint(painter); }, fileName);
}
