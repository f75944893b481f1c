// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>

// Sequence bytes to characters one to one.
QString BytesToText(const char *bytes, std::size_t size);
inline QString BytesToText(const std::string &bytes) { return BytesToText(bytes.data(), bytes.size()); }
// Characters back to bytes; a character beyond Latin-1 (pasted from
// elsewhere) is kept as its UTF-8 bytes rather than lost.
std::string TextToBytes(const QString &text);
