// SPDX-License-Identifier: MIT
#include "core/SymbolString.h"

#include <algorithm>

// Holds the symbols in one of two vectors, with FWide telling which one is live. Set and push_back
// call widen before storing the first symbol above 255, and the string then stays wide until clear
// or Release. Equality compares symbols and not storage, so a wide and a narrow string with the
// same symbols are equal.
bool TSymbolString::operator==(const TSymbolString &other) const {
  if (FWide == other.FWide)
    return FWide ? FWideSymbols == other.FWideSymbols : FBytes == other.FBytes;
  const TSymbolString &wide = FWide ? *this : other, &narrow = FWide ? other : *this;
  return std::equal(wide.FWideSymbols.begin(), wide.FWideSymbols.end(), narrow.FBytes.begin(),
                    narrow.FBytes.end());
}

void TSymbolString::Set(std::size_t i, std::uint16_t symbol) {
  if (!FWide && symbol > 0xFF)
    widen();
  if (FWide)
    FWideSymbols[i] = symbol;
  else
    FBytes[i] = static_cast<std::uint8_t>(symbol);
}

void TSymbolString::push_back(std::uint16_t symbol) {
  if (!FWide && symbol > 0xFF)
    widen();
  if (FWide)
    FWideSymbols.push_back(symbol);
  else
    FBytes.push_back(static_cast<std::uint8_t>(symbol));
}

void TSymbolString::resize(std::size_t n) {
  if (FWide)
    FWideSymbols.resize(n);
  else
    FBytes.resize(n);
}

void TSymbolString::reserve(std::size_t n) {
  if (FWide)
    FWideSymbols.reserve(n);
  else
    FBytes.reserve(n);
}

void TSymbolString::shrink_to_fit() {
  FBytes.shrink_to_fit();
  FWideSymbols.shrink_to_fit();
}

void TSymbolString::clear() {
  FBytes.clear();
  FWideSymbols.clear();
  FWide = false;
}

void TSymbolString::Release() {
  std::vector<std::uint8_t>().swap(FBytes);
  std::vector<std::uint16_t>().swap(FWideSymbols);
  FWide = false;
}

std::vector<std::uint16_t> TSymbolString::Values() const {
  if (FWide)
    return FWideSymbols;
  return {FBytes.begin(), FBytes.end()};
}

void TSymbolString::widen() {
  // Carries over the reserved room and leaves space for the symbol push_back is about to add: 128
  // bytes in a capacity of 128 reserve 129 places.
  FWideSymbols.reserve(std::max(FBytes.capacity(), FBytes.size() + 1));
  FWideSymbols.assign(FBytes.begin(), FBytes.end());
  // Swapping with a temporary frees the bytes, which clear() would not.
  std::vector<std::uint8_t>().swap(FBytes);
  FWide = true;
}
