// SPDX-License-Identifier: MIT
#include "cli/CliJson.h"

#include "core/Globals.h"

#include <cmath>
#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at `i`, or 0.
std::size_t utf8Length(const std::string &text, std::size_t i) {
  // Bytes are compared as unsigned, since a plain char may be signed and 0xC3 would then count as
  // negative.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  // This test comes before the following bytes are read, so a sequence cut off by the end of the
  // text gives 0 and not a read past it.
  if (length == 0 || i + length > text.size())
    return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80)
      return 0;
  // Overlong forms, surrogates and code points beyond U+10FFFF.
  if ((c == 0xE0 && byte(i + 1) < 0xA0) || (c == 0xED && byte(i + 1) >= 0xA0) ||
      (c == 0xF0 && byte(i + 1) < 0x90) || (c == 0xF4 && byte(i + 1) >= 0x90))
    return 0;
  return length;
}

} // namespace

// ASCII bytes go through the switch one at a time; from 0x80 on, utf8Length decides whether a
// whole sequence is copied or a single byte replaced.
std::string JsonString(const std::string &text) {
  std::string out = "\"";
  char escape[8];
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = utf8Length(text, i);
      if (length) {
        out.append(text, i, length);
        i += length;
      } else {
        // U+FFFD: the document stays valid UTF-8; NameField keeps the bytes.
        out += "\xEF\xBF\xBD";
        // Skipping one byte lets the next be judged afresh: 0xC3 followed by "A" becomes U+FFFD
        // and then "A".
        ++i;
      }
      continue;
    }
    switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
      if (c < 0x20 || c == 0x7f) {
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        out += escape;
      } else {
        out += static_cast<char>(c);
      }
    }
    ++i;
  }
  return out + "\"";
}

// Shares utf8Length with JsonString, so it is false exactly when JsonString would replace a byte.
// An empty text is valid.
bool IsValidUtf8(const std::string &text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = utf8Length(text, i);
    if (!length)
      return false;
    i += length;
  }
  return true;
}

std::string HexBytes(const std::string &bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (char c : bytes) {
    // Without the cast a negative char would index before the digits. The byte 0x4a gives "4a",
    // high half first.
    const auto b = static_cast<unsigned char>(c);
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

TJsonWriter &TJsonWriter::NameField(const std::string &key, const std::string &name) {
  Field(key, name);
  if (!IsValidUtf8(name))
    Field(key + "_bytes", HexBytes(name));
  return *this;
}

// Runs before each key and value to place the comma. A value straight after its key gets none, as
// Key has already settled the comma for the pair: for a second field, Key writes ,"b": and the
// number follows directly.
void TJsonWriter::value() {
  if (FAfterKey) {
    FAfterKey = false;
    return;
  }
  if (!FFirst.empty()) {
    if (!FFirst.back())
      FText += ',';
    FFirst.back() = false;
  }
}

// value() runs before the push, so the comma and the "not first" mark belong to the enclosing
// level and the new level starts empty.
TJsonWriter &TJsonWriter::BeginObject() {
  value();
  FText += '{';
  FFirst.push_back(true);
  return *this;
}

// Needs a matching BeginObject, since popping an empty FFirst is undefined. The enclosing level
// already counted this object when it began.
TJsonWriter &TJsonWriter::EndObject() {
  FText += '}';
  FFirst.pop_back();
  return *this;
}

TJsonWriter &TJsonWriter::BeginArray() {
  value();
  FText += '[';
  FFirst.push_back(true);
  return *this;
}

TJsonWriter &TJsonWriter::EndArray() {
  FText += ']';
  FFirst.pop_back();
  return *this;
}

TJsonWriter &TJsonWriter::Key(const std::string &name) {
  value();
  FText += JsonString(name) + ':';
  FAfterKey = true;
  return *this;
}

TJsonWriter &TJsonWriter::String(const std::string &text) {
  value();
  FText += JsonString(text);
  return *this;
}

TJsonWriter &TJsonWriter::Number(double number) {
  value();
  FText += std::isfinite(number) ? FloatToStrC(number) : "null";
  return *this;
}

TJsonWriter &TJsonWriter::Integer(std::int64_t number) {
  value();
  FText += std::to_string(number);
  return *this;
}

TJsonWriter &TJsonWriter::Null() {
  value();
  FText += "null";
  return *this;
}
