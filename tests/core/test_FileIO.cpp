// SPDX-License-Identifier: MIT
#include "core/FileIO.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The names in `folder` other than `except`.
std::vector<std::string> othersIn(const std::string &folder, const std::string &except) {
  // The order in which a folder is listed is not fixed, so callers compare only the number of
  // names or an empty list.
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder))
    if (entry.path().filename() != except)
      names.push_back(entry.path().filename().string());
  return names;
}

// Whether process `pid` holds open a file in `folder` other than `target`:
// the save's temporary, so the save is midway.
bool writingInto(pid_t pid, const std::string &folder, const std::string &target) {
  // With an error code, a process folder that cannot be opened gives an empty listing instead of
  // an exception, and the answer is then false.
  std::error_code error;
  for (const auto &entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    // The process may close a descriptor between the listing and this call; the link then cannot
    // be read and the entry is passed over.
    const fs::path link = fs::read_symlink(entry.path(), error);
    if (!error && link.parent_path() == folder && link != target)
      return true;
  }
  return false;
}

// One way of making the temporary: Unnamed goes to SetUnnamedTemporaries, Name labels the test.
struct TKilledSave {
  const char *Name;
  bool Unnamed;
};
// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes.
void PrintTo(const TKilledSave &save, std::ostream *out) { *out << save.Name; }

class KilledSave : public ::testing::TestWithParam<TKilledSave> {
protected:
  // The setting outlasts a test, so it is switched back here, which also happens after a failed
  // assertion.
  void TearDown() override { SetUnnamedTemporaries(true); }
};

// A save killed while it writes leaves the old file whole; the unnamed
// temporary vanishes with the process, a named one is swept by the next save.
TEST_P(KilledSave, LeavesTheOldFileWholeAndNoTemporary) {
  // Must come before the fork, so that the child inherits the setting.
  SetUnnamedTemporaries(GetParam().Unnamed);
  TTempDir dir;
  // The links under /proc show resolved paths. Without the canonical form, a temporary folder
  // reached through a symbolic link would never match in writingInto.
  const std::string folder = fs::canonical(dir.Path()).string();
  const std::string target = folder + "/g.txt";
  const std::string old = "the old content\r\n";
  dir.Write("g.txt", old);
  const pid_t child = ::fork();
  if (child == 0) {
    // 256 MiB, so that the write lasts long enough for the parent, which looks every 200
    // microseconds, to catch it midway.
    const std::string huge(std::size_t(256) << 20, 'x');
    AtomicWriteFile(target, huge);
    ::_exit(0);
  }
  // Bounds the wait, so that a child that never opens a temporary fails the test instead of
  // hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool midway = false;
  while (!(midway = writingInto(child, folder, target)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ::kill(child, SIGKILL);
  // The child is killed and waited for before any assertion can return, so a failing test leaves
  // no process behind.
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(midway) << "the save was never seen writing";
  // A child that finished its save leaves through _exit and was not ended by a signal; the checks
  // below would then prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the save ended before it was killed";
  EXPECT_EQ(TTempDir::Read(target), old);
  // A named temporary outlives the killed process, so exactly one stray file is expected. The next
  // save of the same target must succeed, which is a false result here, and remove that file on
  // its way.
  if (!GetParam().Unnamed) {
    ASSERT_EQ(othersIn(folder, "g.txt").size(), 1u);
    ASSERT_FALSE(AtomicWriteFile(target, "new"));
    EXPECT_EQ(TTempDir::Read(target), "new");
  }
  EXPECT_EQ(othersIn(folder, "g.txt"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BothWays, KilledSave,
                         ::testing::Values(TKilledSave{"Unnamed", true}, TKilledSave{"Named", false}),
                         [](const ::testing::TestParamInfo<TKilledSave> &info) { return info.param.Name; });

// Parallel writers never remove each other's temporaries: only those of a
// process that is gone, or older than a day, are swept.
TEST(SweepTemporaries, RemovesOnlyTheTemporariesOfGoneProcessesAndOldOnes) {
  TTempDir dir;
  const std::string target = dir.Write("m.txt", "old");
  // Zeroed and filled to one byte less than its size, so the name ends in a null even when it is
  // cut short.
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  // The child ends at once and is waited for, which leaves a process number that no longer belongs
  // to a running process.
  const pid_t gone = ::fork();
  if (gone == 0)
    ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // The names below are the prefix, a host, a process number and a suffix, parted by dots; the
  // sweep has to judge each file by these parts and its age.
  const std::string prefix = TemporaryPrefix(target);
  const std::string ofGone = dir.Write(prefix + host + "." + std::to_string(gone) + ".abcdefgh", "x");
  const std::string ofLiving = dir.Write(prefix + host + "." + std::to_string(::getpid()) + ".abcdefgh", "x");
  // The number is that of the gone process, but under another host it says nothing about processes
  // here, so the fresh file stays.
  const std::string ofOtherHost =
      dir.Write(prefix + "elsewhere.example." + std::to_string(gone) + ".abcdefgh", "x");
  const std::string oldOfOtherHost = dir.Write(prefix + "elsewhere.example.1.abcdefgh", "x");
  const auto twoDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
  // Set after the write, which would otherwise renew the time; 48 hours is well past the limit of
  // a day.
  fs::last_write_time(oldOfOtherHost, twoDaysAgo);
  const std::string unrelated = dir.Write(".m.txt.backup", "x");
  SweepTemporaries(target);
  EXPECT_FALSE(fs::exists(ofGone));
  EXPECT_TRUE(fs::exists(ofLiving));
  EXPECT_TRUE(fs::exists(ofOtherHost));
  EXPECT_FALSE(fs::exists(oldOfOtherHost));
  EXPECT_TRUE(fs::exists(unrelated));
  EXPECT_EQ(TTempDir::Read(target), "old");
}

TEST(Globals, WriteTextFileWritesTheTextUnchanged) {
  TTempDir dir;
  std::string file = dir.File("out.txt");
  // ErrorOf gives 0 for success. The second text is shorter than the first, 3 bytes after 4, so a
  // leftover tail would show.
  EXPECT_EQ(ErrorOf(WriteTextFile("a\r\nb", file)), 0);
  EXPECT_EQ(TTempDir::Read(file), "a\r\nb");
  EXPECT_EQ(ErrorOf(WriteTextFile("new", file)), 0);
  EXPECT_EQ(TTempDir::Read(file), "new");
}

TEST(Globals, FailedWriteReturnsErrorAndLeavesNothingBehind) {
  TTempDir dir;
  std::string blocker = dir.Write("plain", "old");
  // The three targets fail in different ways: the parent folder is missing, the parent is a plain
  // file, and the target is itself a folder.
  struct Case {
    std::string fileName;
    int error;
  } cases[] = {
      {dir.File("missing/out.txt"), ENOENT},
      {blocker + "/out.txt", ENOTDIR},
      {dir.Path(), EISDIR},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ErrorOf(WriteTextFile("text", c.fileName)), c.error) << c.fileName;
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
  EXPECT_EQ(TTempDir::Read(blocker), "old");
  // Only "plain" may remain, so a temporary left by a failed write would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(Globals, FullDeviceReportsNoSpace) {
  if (access("/dev/full", W_OK) != 0)
    GTEST_SKIP() << "no /dev/full";
  // /dev/full answers every write with ENOSPC, and that error must reach the caller unchanged.
  EXPECT_EQ(ErrorOf(WriteTextFile(std::string(1 << 16, 'x'), "/dev/full")), ENOSPC);
}

} // namespace
