// SPDX-License-Identifier: MIT
#include "CliRun.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(CliSymbols, EscapedRowsInOrderOfFirstOccurrence) {
  TTempDir dir;
  // Covers control characters, a backslash and a byte above 127, which must be counted as 233 and
  // not as a negative char. The letter a returns at the end: its count grows to 2 but its row
  // stays second.
  const std::string file = dir.Write("s", "ba\r\n\xE9\t\\a");
  const TCliResult run = RunCli("symbols", {file});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "symbol\tcode\tfrequency\n"
                     "b\t98\t1\n"
                     "a\t97\t2\n"
                     "\\r\t13\t1\n"
                     "\\n\t10\t1\n"
                     "\\xE9\t233\t1\n"
                     "\\t\t9\t1\n"
                     "\\\\\t92\t1\n");
  EXPECT_EQ(RunCli("symbols", {dir.Write("empty", "")}).Out, "symbol\tcode\tfrequency\n");
  EXPECT_EQ(RunCli("symbols", {dir.File("gone")}).Status, 1);
  // Exactly one file is accepted, neither two nor none.
  EXPECT_EQ(RunCli("symbols", {file, file}).Status, 2);
  EXPECT_EQ(RunCli("symbols", {}).Status, 2);
}

} // namespace
