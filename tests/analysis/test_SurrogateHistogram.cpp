// SPDX-License-Identifier: MIT
#include "analysis/SurrogateHistogram.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool isMark(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }
bool isBar(QRgb pixel) { return qBlue(pixel) > 120 && qRed(pixel) < 40; }

// Rendered to a file and read back: the red mark stands at Cm in each panel
// (outside the surrogates' range or among them), the bars at their K, and
// nowhere else is red.
TEST(SurrogateHistogram, FileShowsCmMarkedInEveryPanel) {
  TSurrogateHistogram histogram;
  TRecSurrogateStatistics below;
  below.Name = "structured";
  below.Cm = 400;
  below.SurrogateK = {840, 842, 842, 845, 850, 851};
  TRecSurrogateStatistics among = below;
  among.Name = "random";
  among.Cm = 845;
  histogram.Records = {below, among};
  TTempDir dir;
  const std::string name = dir.File("histogram.png");
  ASSERT_TRUE(histogram.Save(name));
  const QImage image(QString::fromStdString(name));
  ASSERT_EQ(image.size(), QSize(histogram.Width, histogram.Height()));
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(histogram.Records[i].Name);
    const QRect plot = histogram.Plot(i);
    const int cm =
        static_cast<int>(std::lround(histogram.X(i, static_cast<double>(histogram.Records[i].Cm))));
    const int row = plot.bottom() - 3;
    EXPECT_TRUE(isMark(image.pixel(cm, row)));
    EXPECT_TRUE(isMark(image.pixel(cm, plot.top() + plot.height() / 2)));
    int marked = 0;
    for (int x = plot.left(); x <= plot.right(); ++x)
      marked += isMark(image.pixel(x, row));
    EXPECT_LE(marked, 3);
    const int bar = static_cast<int>(std::lround(histogram.X(i, 842.5)));
    EXPECT_TRUE(isBar(image.pixel(bar, row)) || isMark(image.pixel(bar, row)));
  }
  EXPECT_FALSE(isBar(image.pixel(static_cast<int>(histogram.X(0, 600)), histogram.Plot(0).bottom() - 3)));
}

} // namespace
