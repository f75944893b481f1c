// SPDX-License-Identifier: MIT
#include "transform/FastaSplit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks that record names become distinct file names: text after a space is dropped, separators
// turn into underscores, repeats get _2 or _3, and unusable names become "record" plus the
// position.
TEST(FastaSplit, RecordNamesAreSafeAndDistinct) {
  const std::vector<TRecFastaRecord> records = {
      {"chr1 human", "A"}, {"chr1 again", "C"}, {"../etc/passwd", "G"}, {"", "T"}, {"a|b:c", "A"},
      {"chr1", "C"},       {"..", ""}};
  EXPECT_EQ(
      FastaSplit::RecordNames(records),
      (std::vector<std::string>{"chr1", "chr1_2", ".._etc_passwd", "record4", "a_b_c", "chr1_3", "record7"}));
}

} // namespace
