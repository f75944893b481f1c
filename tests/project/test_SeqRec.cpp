// SPDX-License-Identifier: MIT
#include "project/SeqRec.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Checks that MakeSeqRec records size and date of an existing file, and that a missing file keeps
// its path with Found false.
TEST(SeqRec, FileDateRoundTripsAtTwoSeconds) {
  TTempDir dir;
  const std::string file = dir.Write("x.txt", "ACGT");
  TSeqRec rec = MakeSeqRec(file);
  EXPECT_TRUE(rec.Found);
  EXPECT_EQ(rec.Size, 4);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The converted date may be up to two seconds off in either direction.
  EXPECT_LE(std::abs(FileDateToDateTime(rec.FileDate) - info.st_mtime), 2);

  TSeqRec missing = MakeSeqRec(dir.File("none.txt"));
  EXPECT_FALSE(missing.Found);
  EXPECT_EQ(missing.Path, dir.File("none.txt"));
}

} // namespace
