// SPDX-License-Identifier: MIT
#include "matrix/HeatMap.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Three clear clusters, listed mixed up: the picture orders them into three
// dark blocks on the diagonal, light everywhere else.
TEST(HeatMap, FileShowsTheClustersAsOrderedBlocks) {
  const std::vector<std::string> names{"a1", "b1", "c1", "a2", "b2", "c2", "a3", "b3", "c3"};
  THeatMap map;
  map.Names = names;
  // Fills the triangle below the diagonal row by row, 36 distances for nine names. Within a
  // cluster they run from 0.13 for a1 and a2 (i + j = 3) to 0.23 for c2 and c3 (5 + 8), far below
  // the 0.9 between clusters.
  for (std::size_t j = 0; j < names.size(); ++j)
    for (std::size_t i = 0; i < j; ++i)
      map.Lower.push_back(names[i][0] == names[j][0] ? 0.1 + 0.01 * static_cast<double>(i + j) : 0.9);
  map.Layout();
  TTempDir dir;
  const std::string name = dir.File("heat.png");
  ASSERT_TRUE(map.Save(name));
  const QImage image(QString::fromStdString(name));
  ASSERT_EQ(image.size(), QSize(map.Width(), map.Height()));
  const std::vector<int> &order = map.Order();
  ASSERT_EQ(order.size(), names.size());
  std::string clusters;
  for (int taxon : order)
    clusters += names[static_cast<std::size_t>(taxon)][0];
  // These are the six orders of three blocks. Only the first letters are compared, so taxa may
  // stand in any order within their block.
  EXPECT_TRUE(clusters == "aaabbbccc" || clusters == "aaacccbbb" || clusters == "bbbaaaccc" ||
              clusters == "bbbcccaaa" || clusters == "cccaaabbb" || clusters == "cccbbbaaa")
      << clusters;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      const int grey = qGray(image.pixel(map.CellRect(r, c).center()));
      // Rows and columns count places in the picture, so r / 3 is the block: places 3 to 5 give 1.
      // A grey from 200 to 230 fails on either side.
      if (r / 3 == c / 3)
        EXPECT_LT(grey, 200) << r << "," << c;
      else
        EXPECT_GT(grey, 230) << r << "," << c;
    }
}

} // namespace
