// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes one JSON document, keys in the order given. Reals use "." and up
// to 15 significant digits like the tables; NaN and infinities become null.
// Texts are UTF-8; a byte that is not part of valid UTF-8 is written as
// U+FFFD, so the document is always valid UTF-8.
class TJsonWriter {
public:
  TJsonWriter &BeginObject();
  TJsonWriter &EndObject();
  TJsonWriter &BeginArray();
  TJsonWriter &EndArray();
  TJsonWriter &Key(const std::string &name);
  TJsonWriter &String(const std::string &text);
  TJsonWriter &Number(double value);
  TJsonWriter &Integer(std::int64_t value);
  TJsonWriter &Null();
  // Shorthands for a key and its value.
  TJsonWriter &Field(const std::string &name, const std::string &text) { return Key(name).String(text); }
  TJsonWriter &Field(const std::string &name, const char *text) { return Key(name).String(text); }
  TJsonWriter &Field(const std::string &name, double value) { return Key(name).Number(value); }
  TJsonWriter &Field(const std::string &name, std::int64_t value) { return Key(name).Integer(value); }
  TJsonWriter &Field(const std::string &name, int value) { return Key(name).Integer(value); }
  TJsonWriter &Field(const std::string &name, unsigned value) { return Key(name).Integer(value); }

  // A name (of a file or record) that must lead back to its input: when it
  // is not valid UTF-8, a field `key`_bytes beside it holds its bytes in hex.
  TJsonWriter &NameField(const std::string &key, const std::string &name);

  // The document, with a line end after it.
  std::string Text() const { return FText + "\n"; }

private:
  void value();
  std::string FText;
  std::vector<bool> FFirst; // per open object or array: nothing written in it yet
  bool FAfterKey = false;
};

bool IsValidUtf8(const std::string &text);
// Two lower-case hex digits per byte.
std::string HexBytes(const std::string &bytes);

// A JSON string literal.
std::string JsonString(const std::string &text);
