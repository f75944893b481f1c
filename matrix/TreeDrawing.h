#pragma once

#include "matrix/PhyloTree.h"

#include <QImage>

#include <string>

// The picture of a tree: a rectangular cladogram on a light yellow plot
// area, the title and subtitle above and the footer below, drawn without
// antialiasing so every dot and line sits on whole pixels. Needs a
// QGuiApplication for the texts.

// Lays out the tree and draws it on a new white image of ImageWidth x
// ImageHeight (at least 1 x 1).
QImage DrawTree(TPhyloTree &tree);
// Lays out the tree and draws it on `image`.
void DrawTree(TPhyloTree &tree, QImage &image, bool showNodeLabel);

// Writes the image as PNG when the name ends in ".png" (any case), otherwise
// as BMP, replacing the file only when the whole image has been written.
bool SaveTreeImage(const QImage &image, const std::string &fileName);
