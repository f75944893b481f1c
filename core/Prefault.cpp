// SPDX-License-Identifier: MIT
#include "core/Prefault.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

// Rounds the range inward to page bounds for madvise, whose failure is ignored.
void PrefaultForWriting(void *data, std::size_t bytes) {
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
  // With 4096-byte pages, 10000 bytes at address 5000 give 8192 to 12288.
  const std::uintptr_t first = (start + page - 1) & ~(page - 1), end = (start + bytes) & ~(page - 1);
  // Within one page, end can fall below first, and the unsigned length would wrap.
  if (end > first)
    (void)madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
}
