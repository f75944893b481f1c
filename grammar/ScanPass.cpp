// SPDX-License-Identifier: MIT
#include "grammar/ScanPass.h"

#include "grammar/ScanPassLoop.h"

#if defined(QUORVANT_SCAN_AVX2)
// Chooses at run time which build of the scan pass handles a list: the AVX2 one where it was
// compiled in and the processor supports it, otherwise the baseline.
std::size_t RewriteScanPassAvx2(const TScanPass &pass, std::uint8_t *list, std::size_t length,
                                std::uint32_t *counts, bool &lastTaken);
#endif

std::size_t RewriteScanPass(const TScanPass &pass, std::uint8_t *list, std::size_t length,
                            std::uint32_t *counts, bool &lastTaken) {
#if defined(QUORVANT_SCAN_AVX2)
  // Static, so the processor is queried on the first call only and later passes just test the
  // flag.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2)
    return RewriteScanPassAvx2(pass, list, length, counts, lastTaken);
#endif
  return RewriteScanPassBaseline(pass, list, length, counts, lastTaken);
}

std::size_t RewriteScanPassBaseline(const TScanPass &pass, std::uint8_t *list, std::size_t length,
                                    std::uint32_t *counts, bool &lastTaken) {
  return rewritePass(pass, list, length, counts, lastTaken);
}
