// SPDX-License-Identifier: MIT
#include "grammar/ReservedWords.h"

#include <algorithm>
#include <new>
#include <sys/mman.h>

// Maps private anonymous memory and unmaps it with the object; at least one word is requested,
// because mmap rejects a length of zero.
TReservedWords::TReservedWords(std::size_t words)
    : FBytes(std::max<std::size_t>(words, 1) * sizeof(std::uint32_t)) {
  void *p = mmap(nullptr, FBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED)
    throw std::bad_alloc();
  FData = static_cast<std::uint32_t *>(p);
}

TReservedWords::~TReservedWords() { munmap(FData, FBytes); }
