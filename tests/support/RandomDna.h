// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// `length` random letters of ACGT from a small linear congruential generator
// started at `seed`: the same text on every machine, long enough to keep an
// engine run busy where a test needs one under way.
std::string RandomDna(std::size_t length, std::uint32_t seed);
