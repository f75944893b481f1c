// SPDX-License-Identifier: MIT
#include "analysis/ContentHash.h"

#include <gtest/gtest.h>

namespace {

// Shows that the digest depends on the bytes alone, not on how Add splits them, and that Hex ends
// one input so the next starts clean.
TEST(ContentHash, KnownDigestInOneOrSeveralParts) {
  const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  EXPECT_EQ(TContentHash::Of("abc"), abc);
  TContentHash hash;
  EXPECT_EQ(hash.Add("a").Add("").Add("bc").Hex(), abc);
  EXPECT_EQ(hash.Add("abc").Hex(), abc); // starts afresh after Hex
  EXPECT_EQ(TContentHash::Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

} // namespace
