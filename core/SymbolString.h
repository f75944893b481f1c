// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The symbols of a sequence as indices into its alphabet: one byte each
// while every index fits a byte, as all input read from files does (its
// alphabet is at most the 256 byte values), and two bytes once one does
// not (integer input with more than 256 distinct values), converted once.
class TSymbolString {
public:
  std::size_t size() const { return FWide ? FWideSymbols.size() : FBytes.size(); }
  std::size_t capacity() const { return FWide ? FWideSymbols.capacity() : FBytes.capacity(); }
  bool empty() const { return size() == 0; }
  bool Wide() const { return FWide; }
  std::uint16_t operator[](std::size_t i) const { return FWide ? FWideSymbols[i] : FBytes[i]; }
  bool operator==(const TSymbolString &other) const;

  // Widens the string first when the symbol needs two bytes.
  void Set(std::size_t i, std::uint16_t symbol);
  void push_back(std::uint16_t symbol);
  // New symbols are 0.
  void resize(std::size_t n);
  void reserve(std::size_t n);
  void shrink_to_fit();
  // Empty and one byte a symbol again; the memory stays for the next use.
  void clear();
  // Empty, with its memory given back.
  void Release();

  // The symbols of a string that is not wide; a caller that writes them
  // keeps them below 256.
  const std::vector<std::uint8_t> &Bytes() const { return FBytes; }
  std::vector<std::uint8_t> &Bytes() { return FBytes; }
  // The symbols of a wide string.
  const std::vector<std::uint16_t> &WideSymbols() const { return FWideSymbols; }
  // Every symbol, two bytes each.
  std::vector<std::uint16_t> Values() const;

private:
  void widen();

  bool FWide = false;
  std::vector<std::uint8_t> FBytes;
  std::vector<std::uint16_t> FWideSymbols;
};
