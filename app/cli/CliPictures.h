// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

#include <string>

// What the subcommands that draw share: the choice of the picture format
// and its encoding.

// "svg", "png" or "bmp": `format` when given, else by the name's ending
// (.svg, .png, anything else BMP).
std::string PictureFormat(const std::string &fileName, const std::string &format);
// The image as PNG or BMP bytes; false when it could not be encoded.
bool ImageBytes(const QImage &image, const std::string &format, std::string &bytes);
