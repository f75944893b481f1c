// SPDX-License-Identifier: MIT
#pragma once

// Whether this build runs under AddressSanitizer, which reserves far more
// address space than the limits the memory-exhaustion tests set.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif
