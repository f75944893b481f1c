// SPDX-License-Identifier: MIT
#pragma once

#include "analysis/SurrogateStatistics.h"

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <string>
#include <vector>

class QPainter;

// The picture of surrogate statistics: per sequence one panel with the
// histogram of its surrogates' K, the sequence's Cm marked by a red line,
// and its p-value. Needs a QGuiApplication for the texts.
class TSurrogateHistogram {
public:
  std::vector<TRecSurrogateStatistics> Records;
  std::string Title = "Surrogate Statistics";
  std::string SubTitle;
  int Width = 640;
  static constexpr int Top = 45;          // the panels start below the titles
  static constexpr int PanelHeight = 170; // per record

  int Height() const;
  // The plot area of record `index`'s panel.
  QRect Plot(std::size_t index) const;
  // The range of K its axis shows, and the pixel column of a value of K.
  void Range(std::size_t index, double &low, double &high) const;
  double X(std::size_t index, double k) const;

  void Paint(QPainter &painter) const;
  QImage Image() const;
  QByteArray Svg() const;
  // SVG for a name ending in .svg, PNG for .png, else BMP; atomically.
  bool Save(const std::string &fileName) const;
};
