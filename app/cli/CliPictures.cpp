// SPDX-License-Identifier: MIT
#include "cli/CliPictures.h"

#include <QBuffer>
#include <QString>

// Settles a picture's format, an explicit choice winning over the file name's ending, and encodes
// an image in memory.
std::string PictureFormat(const std::string &fileName, const std::string &format) {
  if (!format.empty())
    return format;
  const QString name = QString::fromStdString(fileName);
  if (name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
    return "svg";
  return name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? "png" : "bmp";
}

bool ImageBytes(const QImage &image, const std::string &format, std::string &bytes) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  // Each format other than "png" is encoded as BMP, "svg" included.
  if (!image.save(&buffer, format == "png" ? "PNG" : "BMP"))
    return false;
  bytes = data.toStdString();
  return true;
}
