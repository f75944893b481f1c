// SPDX-License-Identifier: MIT
#include "analysis/ProfilePlot.h"

#include "core/Globals.h"
#include "matrix/TreeDrawing.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// A round step of about a fifth of the range, for the axis ticks.
double tickStep(double range) {
  // The logarithm below needs a positive range.
  if (range <= 0)
    return 1;
  // The smallest of 1, 2, 5 or 10 times a power of ten that is not below a fifth of the range.
  // Range 0.9: raw 0.18, power 0.1, step 0.2. Range 40: raw 8, power 1, no factor reaches it, step
  // 10.
  const double raw = range / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0})
    if (raw <= factor * power)
      return factor * power;
  return 10 * power;
}

} // namespace

void PaintComplexityProfile(QPainter &painter, const std::vector<TRecProfileWindow> &windows,
                            const std::string &title, const std::string &subtitle, int width, int height,
                            const std::string &decimalSeparator) {
  auto qs = [](const std::string &text) { return QString::fromStdString(text); };
  painter.setRenderHint(QPainter::Antialiasing, true);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  painter.setFont(font);
  painter.drawText(QRect(10, 5, width - 20, 16), Qt::AlignLeft, qs(title));
  painter.drawText(QRect(10, 20, width - 20, 16), Qt::AlignLeft, qs(subtitle));
  // The margins leave room for the labels: a 640 x 360 picture gets a plot area from x 60 to 620
  // and from y 45 to 315.
  const QRect plot(QPoint(60, 45), QPoint(width - 20, height - 45));
  painter.fillRect(plot, QColor(255, 255, 225));
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(plot);
  painter.drawText(QRect(plot.left(), height - 18, plot.width(), 16), Qt::AlignHCenter,
                   QStringLiteral("Window centre (symbol)"));
  // Moves the origin to the middle of the left margin and turns the axes, so the text runs
  // upwards; its rectangle is therefore centred on the origin and as wide as the plot is high.
  painter.save();
  painter.translate(14, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRect(-plot.height() / 2, -8, plot.height(), 16), Qt::AlignHCenter,
                   QStringLiteral("K per symbol"));
  painter.restore();
  // Without windows the titles and the empty frame remain; front() and back() below need at least
  // one.
  if (windows.empty())
    return;

  // The cast comes before the addition, so the sum is formed in floating point and cannot overflow
  // an integer type.
  auto centre = [](const TRecProfileWindow &w) { return (static_cast<double>(w.Start) + w.End) / 2; };
  // At least 1 apart, since px divides by x1 - x0, which would be 0 for a single window.
  const double x0 = centre(windows.front()), x1 = std::max(centre(windows.back()), x0 + 1);
  double y1 = 0;
  for (const TRecProfileWindow &w : windows)
    y1 = std::max(y1, w.KPerSymbol);
  // The axis starts at 0 and ends on a whole tick: a largest value of 0.9 gives step 0.2 and top
  // 1.0. If no value is above 0, a top of 1 is used, so py never divides by 0.
  const double yStep = tickStep(y1 > 0 ? y1 : 1);
  y1 = std::ceil((y1 > 0 ? y1 : 1) / yStep) * yStep;
  auto px = [&](double x) { return plot.left() + (x - x0) / (x1 - x0) * plot.width(); };
  // Painter coordinates grow downwards, so values are subtracted from the bottom edge.
  auto py = [&](double y) { return plot.bottom() - y / y1 * plot.height(); };

  painter.setPen(QPen(QColor(190, 190, 170), 1, Qt::DotLine));
  // The half step of slack keeps the top grid line when the repeated additions end slightly above
  // y1.
  for (double y = 0; y <= y1 + yStep / 2; y += yStep) {
    painter.drawLine(QPointF(plot.left(), py(y)), QPointF(plot.right(), py(y)));
    // The label needs a black pen; save and restore bring back the dotted one for the next grid
    // line.
    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, py(y) - 8, plot.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                     qs(FormatFloat(y, decimalSeparator)));
    painter.restore();
  }
  const double xStep = tickStep(x1 - x0);
  // Starts at the first multiple of the step not left of the plot: x0 = 500.5 with step 2000 puts
  // the first tick at 2000.
  for (double x = std::ceil(x0 / xStep) * xStep; x <= x1; x += xStep) {
    painter.drawLine(QPointF(px(x), plot.top()), QPointF(px(x), plot.bottom()));
    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(px(x) - 40, plot.bottom() + 2, 80, 16), Qt::AlignHCenter,
                     qs(FormatFloat(x, decimalSeparator)));
    painter.restore();
  }

  QPainterPath line;
  line.moveTo(px(centre(windows.front())), py(windows.front().KPerSymbol));
  for (const TRecProfileWindow &w : windows)
    line.lineTo(px(centre(w)), py(w.KPerSymbol));
  painter.setPen(QPen(QColor(0, 70, 160), 1.5));
  // drawPath also fills with the current brush, so one left set by the caller would colour the
  // area along the curve.
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(line);
  // Dots are left out from 200 windows on. With a single window the line has no length, and the
  // dot marks its value.
  if (windows.size() < 200) {
    painter.setBrush(QColor(0, 70, 160));
    for (const TRecProfileWindow &w : windows)
      painter.drawEllipse(QPointF(px(centre(w)), py(w.KPerSymbol)), 2, 2);
  }
}

QImage DrawComplexityProfile(const std::vector<TRecProfileWindow> &windows, const std::string &title,
                             const std::string &subtitle, int width, int height,
                             const std::string &decimalSeparator) {
  return PictureImage(QSize(width, height), [&](QPainter &painter) {
    PaintComplexityProfile(painter, windows, title, subtitle, width, height, decimalSeparator);
  });
}

QByteArray ComplexityProfileSvg(const std::vector<TRecProfileWindow> &windows, const std::string &title,
                                const std::string &subtitle, int width, int height,
                                const std::string &decimalSeparator) {
  return PictureSvg(QSize(width, height), title, [&](QPainter &painter) {
    PaintComplexityProfile(painter, windows, title, subtitle, width, height, decimalSeparator);
  });
}
