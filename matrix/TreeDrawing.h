// SPDX-License-Identifier: MIT
#pragma once

#include "core/Failure.h"

#include "matrix/PhyloTree.h"

#include <QByteArray>
#include <QImage>

#include <functional>

class QPainter;

#include <string>

// The picture of a tree: a rectangular cladogram on a light yellow plot
// area, the title and subtitle above and the footer below. Lines and dots
// are drawn without antialiasing so they sit on whole pixels; texts are
// smoothed. Needs a QGuiApplication for the texts.

// With FitToTree: the label width of the longest taxon name in the tree's
// font, and an image at least tall enough for a row of 12 pixels per taxon
// and wide enough for 100 pixels of branches. Nothing otherwise.
void FitTree(TPhyloTree &tree);

// Fits (FitTree), lays out the tree and draws it on a new white image of
// ImageWidth x ImageHeight (at least 1 x 1).
QImage DrawTree(TPhyloTree &tree);
// Lays out the tree and draws it on `image`.
void DrawTree(TPhyloTree &tree, QImage &image, bool showNodeLabel);
// Lays out the tree and draws it with `painter`, on whatever it paints.
void PaintTree(TPhyloTree &tree, QPainter &painter, bool showNodeLabel);

// The same picture as SVG (fitted the same way): lines and dots as shapes,
// every label as text.
QByteArray TreeSvg(TPhyloTree &tree);
// A failed save puts what went wrong into `failure` when one is given.
bool SaveTreeSvg(TPhyloTree &tree, const std::string &fileName, TOutcome *failure = nullptr);
bool IsSvgName(const std::string &fileName);
// SVG when the name ends in ".svg" (any case), else as SaveTreeImage.
bool SaveTree(TPhyloTree &tree, const std::string &fileName, TOutcome *failure = nullptr);

// Writes the image as PNG when the name ends in ".png" (any case), otherwise
// as BMP, replacing the file only when the whole image has been written.
bool SaveTreeImage(const QImage &image, const std::string &fileName, TOutcome *failure = nullptr);

// Any picture that `paint` paints on a white page of `size`: as an image, as
// SVG, and saved as SVG for a name ending in ".svg", else as SaveTreeImage.
using TPaintFunction = std::function<void(QPainter &)>;
QImage PictureImage(const QSize &size, const TPaintFunction &paint);
QByteArray PictureSvg(const QSize &size, const std::string &title, const TPaintFunction &paint);
bool SavePicture(const QSize &size, const std::string &title, const TPaintFunction &paint,
                 const std::string &fileName);
