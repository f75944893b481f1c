// SPDX-License-Identifier: MIT
#include "project/LatinText.h"

// Turns bytes into characters of the same code and back, which returns the same bytes for whatever
// BytesToText produced.
QString BytesToText(const char *bytes, std::size_t size) {
  return QString::fromLatin1(bytes, static_cast<qsizetype>(size));
}

std::string TextToBytes(const QString &text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c.unicode() <= 0xFF) {
      bytes += static_cast<char>(c.unicode());
      continue;
    }
    // A surrogate pair is one character in two units and must be converted together. U+20AC is a
    // single unit and becomes the three bytes E2 82 AC.
    qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    bytes += text.mid(i, length).toUtf8().toStdString();
    i += length - 1;
  }
  return bytes;
}
