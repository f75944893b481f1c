// SPDX-License-Identifier: MIT
#pragma once

#include "grammar/ComplexityProfile.h"

#include <QByteArray>
#include <QImage>

#include <string>
#include <vector>

class QPainter;

// The plot of a complexity profile: K per symbol of every window over the
// window's centre, on a light yellow plot area with dotted grid lines, the
// title and subtitle above. Numbers on the axes use `decimalSeparator`.
// Needs a QGuiApplication for the texts.

void PaintComplexityProfile(QPainter &painter, const std::vector<TRecProfileWindow> &windows,
                            const std::string &title, const std::string &subtitle, int width, int height,
                            const std::string &decimalSeparator);
QImage DrawComplexityProfile(const std::vector<TRecProfileWindow> &windows, const std::string &title,
                             const std::string &subtitle, int width, int height,
                             const std::string &decimalSeparator);
// The same plot as SVG: lines as shapes, labels as text.
QByteArray ComplexityProfileSvg(const std::vector<TRecProfileWindow> &windows, const std::string &title,
                                const std::string &subtitle, int width, int height,
                                const std::string &decimalSeparator);
