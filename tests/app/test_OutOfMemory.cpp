// SPDX-License-Identifier: MIT
// Out of memory on the command line: each command says what it could not do
// for want of memory and ends with status 1, under a lowered address-space
// limit (ulimit -v).
#include "CliRun.h"

#include "support/Sanitized.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(OutOfMemory, EveryCommandSaysWhatItCouldNotDoAndEndsWithStatusOne) {
  if (Sanitized)
    GTEST_SKIP() << "the address sanitizer reserves more than the limit";
  TTempDir dir;
  // 20000 taxa without distances: a short file, a triangle of 2E8 cells.
  {
    std::ofstream wide(dir.File("wide.txt"), std::ios::binary);
    wide << "M\r\n";
    for (int i = 0; i < 20000; ++i)
      wide << "T" << i << "\r\n";
  }
  // Sparse: 2 GiB of zeros, 4 GiB of symbols, no disk taken.
  std::filesystem::resize_file(dir.Write("huge", ""), std::uintmax_t(2) << 30);
  const struct {
    const char *Command;
    std::vector<std::string> Args;
    std::string Err;
  } cases[] = {
      {"generate",
       {"--length", "100000000", "-o", dir.File("g.txt")},
       "quorvant-cli generate: ERROR in White algorithm: not enough memory\n"},
      {"complexity",
       {"--", dir.File("huge")},
       "quorvant-cli complexity: Not enough memory to load " + dir.File("huge") + "\n"},
      {"tree",
       {dir.File("wide.txt")},
       "quorvant-cli tree: Not enough memory to read the matrix from " + dir.File("wide.txt") + "\n"},
  };
  for (const auto &c : cases) {
    const TCliResult r = RunCli(c.Command, c.Args, "ulimit -v 400000;");
    EXPECT_EQ(r.Status, 1) << c.Command;
    EXPECT_EQ(r.Err, c.Err) << c.Command;
  }
}

} // namespace
