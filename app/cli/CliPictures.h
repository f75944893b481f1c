#pragma once

#include <QGuiApplication>
#include <QImage>

#include <memory>
#include <string>


// What the subcommands that draw share: a GUI application without a display
// for the font database, and the choice of the picture format.

// A GUI application on the offscreen platform while the result lives, unless
// one runs already.
std::unique_ptr<QGuiApplication> OffscreenApplication();

// "svg", "png" or "bmp": `format` when given, else by the name's ending
// (.svg, .png, anything else BMP).
std::string PictureFormat(const std::string &fileName, const std::string &format);
// The image as PNG or BMP bytes; false when it could not be encoded.
bool ImageBytes(const QImage &image, const std::string &format, std::string &bytes);
