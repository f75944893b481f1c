// SPDX-License-Identifier: MIT
#include "CliRun.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Checks the entropy table as a whole text, with a missing file between good ones: it gives status
// 1 and a message but no row.
TEST(CliEntropy, RowsPerFileAndMissingFiles) {
  TTempDir dir;
  const std::string aab = dir.Write("aab", "AAB"), crlf = dir.Write("crlf", "ab\r\n"),
                    empty = dir.Write("empty", "");
  TCliResult run = RunCli("entropy", {aab, dir.File("gone"), crlf, empty});
  EXPECT_EQ(run.Status, 1);
  // H is relative to the alphabet size. Four equally frequent symbols have 2 bits, divided by
  // log2(4) this gives 1. AAB has shares 2/3 and 1/3, hence 0.918.
  EXPECT_EQ(run.Out, "name\tlength\talphabet\tH\tpath\n"
                     "aab\t3\t2\t0.91829583405449\t" +
                         aab +
                         "\n"
                         "crlf\t4\t4\t1\t" +
                         crlf +
                         "\n"
                         "empty\t0\t0\t0\t" +
                         empty + "\n");
  EXPECT_NE(run.Err.find("Sequence File not found: " + dir.File("gone")), std::string::npos);

  // Without line breaks as symbols: a and b, equally often.
  run = RunCli("entropy", {"--charset", "control", crlf});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "name\tlength\talphabet\tH\tpath\ncrlf\t2\t2\t1\t" + crlf + "\n");

  EXPECT_EQ(RunCli("entropy", {}).Status, 2);
  EXPECT_EQ(RunCli("entropy", {"--help"}).Status, 0);
}

} // namespace
