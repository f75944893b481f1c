// SPDX-License-Identifier: MIT
// The scan pass built for processors with AVX2, which grammar/ScanPass.cpp
// calls where the processor has it.
#include "grammar/ScanPassLoop.h"

std::size_t RewriteScanPassAvx2(const TScanPass &pass, std::uint8_t *list, std::size_t length,
                                std::uint32_t *counts, bool &lastTaken) {
  return rewritePass(pass, list, length, counts, lastTaken);
}
