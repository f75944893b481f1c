// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

// Words of address space reserved up front: memory is taken only where
// they are written, so a generous bound costs nothing until it is used.
// The words hold what was last written, zero where nothing was.
class TReservedWords {
public:
  // Throws std::bad_alloc where the address space is not there.
  explicit TReservedWords(std::size_t words);
  ~TReservedWords();
  TReservedWords(const TReservedWords &) = delete;
  TReservedWords &operator=(const TReservedWords &) = delete;

  std::uint32_t *data() const { return FData; }
  std::size_t size() const { return FBytes / sizeof(std::uint32_t); }

private:
  std::size_t FBytes;
  std::uint32_t *FData = nullptr;
};
