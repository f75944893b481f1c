// SPDX-License-Identifier: MIT
#include "matrix/FastNeighborJoining.h"

#include "core/Globals.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

std::size_t rowStart(std::size_t a) { return a * (a - 1) / 2; }

// r(a), the sum of row a's distances to the others in working order, as the
// reference adds them: its own row first (the clusters before it), then its
// column from the rows below. Rows go four at a time, so that four sums run
// side by side while every r(b) still takes its terms in row order.
void netDivergences(const std::vector<double> &d, std::size_t m, std::vector<double> &r) {
  std::size_t a = 0;
  for (; a + 4 <= m; a += 4) {
    const double *r0 = d.data() + rowStart(a), *r1 = d.data() + rowStart(a + 1),
                 *r2 = d.data() + rowStart(a + 2), *r3 = d.data() + rowStart(a + 3);
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (std::size_t b = 0; b < a; ++b) {
      s0 += r0[b];
      s1 += r1[b];
      s2 += r2[b];
      s3 += r3[b];
      r[b] = r[b] + r0[b] + r1[b] + r2[b] + r3[b];
    }
    s1 += r1[a];
    s2 += r2[a];
    s2 += r2[a + 1];
    s3 += r3[a];
    s3 += r3[a + 1];
    s3 += r3[a + 2];
    r[a] = s0 + r1[a] + r2[a] + r3[a];
    r[a + 1] = s1 + r2[a + 1] + r3[a + 1];
    r[a + 2] = s2 + r3[a + 2];
    r[a + 3] = s3;
  }
  for (; a < m; ++a) {
    const double *row = d.data() + rowStart(a);
    double s = 0;
    for (std::size_t b = 0; b < a; ++b) {
      s += row[b];
      r[b] += row[b];
    }
    r[a] = s;
  }
}

// Lowers `least` to the smallest steps * row[b] - r[b] - ra, b < count; the
// minimum does not depend on the order, so four run side by side.
void rowLeast(const double *row, const double *r, std::size_t count, int steps, double ra, double &least) {
  double l0 = least, l1 = least, l2 = least, l3 = least;
  std::size_t b = 0;
  for (; b + 4 <= count; b += 4) {
    const double v0 = steps * row[b] - r[b] - ra, v1 = steps * row[b + 1] - r[b + 1] - ra;
    const double v2 = steps * row[b + 2] - r[b + 2] - ra, v3 = steps * row[b + 3] - r[b + 3] - ra;
    l0 = v0 < l0 ? v0 : l0;
    l1 = v1 < l1 ? v1 : l1;
    l2 = v2 < l2 ? v2 : l2;
    l3 = v3 < l3 ? v3 : l3;
  }
  for (; b < count; ++b) {
    const double v = steps * row[b] - r[b] - ra;
    l0 = v < l0 ? v : l0;
  }
  least = std::min(std::min(l0, l1), std::min(l2, l3));
}

} // namespace

void BuildNeighborJoiningFast(TPhyloTree &tree, const std::vector<std::string> &names,
                              std::vector<double> &lower) {
  const std::size_t n = names.size();
  std::vector<TRecPhyloTree> &nodes = tree.TreeNodes;
  tree.StartTree(names);

  // Position a of the working order stands for node nodeOf[a]; its row holds
  // the distances to positions 0 ... a-1. rowLow[a] is at most the smallest
  // of them (rows only lose cells, so an old smallest stays a bound).
  std::vector<double> &d = lower;
  std::vector<std::int32_t> nodeOf(n);
  std::vector<double> rowLow(n, 0.0), r(n), fresh(n);
  for (std::size_t a = 0; a < n; ++a) {
    nodeOf[a] = static_cast<std::int32_t>(a + 1);
    const double *row = d.data() + rowStart(a);
    rowLow[a] = a == 0 ? 0.0 : *std::min_element(row, row + a);
  }

  std::size_t m = n;
  while (m > 2) {
    std::fill(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(m), 0.0);
    netDivergences(d, m, r);
    const double maxR = *std::max_element(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(m));
    const int steps = static_cast<int>(m) - 2;

    // The pair with the smallest (m - 2) d - r(b) - r(a), evaluated as the
    // reference does; the first met row by row, leftmost within a row.
    std::size_t p = 0, s = 1;
    double best = steps * d[0] - r[0] - r[1];
    for (std::size_t a = 1; a < m; ++a) {
      // Rounding is monotonic, so the same operations on rowLow and the
      // largest r give a bound below every value of the row.
      if (steps * rowLow[a] - maxR - r[a] > best)
        continue;
      // The row's smallest value first, without branches; the scan would
      // take the row's first cell holding it, if it beats the best so far.
      const double *row = d.data() + rowStart(a);
      const double ra = r[a];
      double least = best;
      rowLeast(row, r.data(), a, steps, ra, least);
      if (!(best > least))
        continue;
      for (std::size_t b = 0; b < a; ++b)
        if (steps * row[b] - r[b] - ra == least) {
          best = least;
          p = b;
          s = a;
          break;
        }
    }

    const double dpq = d[rowStart(s) + p];
    const double lengthP = dpq / 2 + (r[p] - r[s]) / (2.0 * (m - 2));
    nodes[nodeOf[p]].Length = lengthP;
    nodes[nodeOf[s]].Length = dpq - lengthP;
    const int merged = tree.AddMerge(nodeOf[p], nodeOf[s], dpq);

    // The new cluster's distances, in the working order without p and s.
    auto at = [&](std::size_t x, std::size_t y) { return x > y ? d[rowStart(x) + y] : d[rowStart(y) + x]; };
    std::size_t count = 0;
    double freshLow = 0;
    for (std::size_t c = 0; c < m; ++c) {
      if (c == p || c == s)
        continue;
      const double value = RoundTo15Digits((at(c, p) + at(c, s) - dpq) / 2);
      freshLow = count == 0 || value < freshLow ? value : freshLow;
      fresh[count++] = value;
    }
    // Close up the triangle: rows after p lose the cells of p and s and
    // move up over the rows removed; then the new row goes last.
    std::size_t to = rowStart(p);
    std::size_t position = p;
    for (std::size_t c = p + 1; c < m; ++c) {
      if (c == s)
        continue;
      // The row without cells p and s: up to three runs, moved down in place.
      double *row = d.data() + rowStart(c);
      double *out = d.data() + to;
      const std::size_t upToS = std::min(c, s);
      std::memmove(out, row, p * sizeof(double));
      std::memmove(out + p, row + p + 1, (upToS - p - 1) * sizeof(double));
      if (c > s)
        std::memmove(out + upToS - 1, row + s + 1, (c - s - 1) * sizeof(double));
      to += c - 1 - (c > s ? 1 : 0);
      nodeOf[position] = nodeOf[c];
      rowLow[position] = rowLow[c];
      ++position;
    }
    std::copy(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(count),
              d.begin() + static_cast<std::ptrdiff_t>(to));
    nodeOf[position] = merged;
    rowLow[position] = freshLow;
    m = position + 1;
  }
  if (m == 2) {
    const double dpq = d[0];
    nodes[nodeOf[0]].Length = dpq;
    nodes[nodeOf[1]].Length = 0.0;
    tree.AddMerge(nodeOf[0], nodeOf[1], dpq);
  }
  nodes[0].Child1 = static_cast<std::int32_t>(nodes.size()) - 1;
}
