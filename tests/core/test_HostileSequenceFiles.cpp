// SPDX-License-Identifier: MIT
// Sequence files as they lie on real disks: devices, empty files, odd names,
// pipes, and files larger than the memory the program may take.
#include "core/FileIO.h"
#include "core/Sequences.h"

#include "support/Sanitized.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Devices are refused at once with a message instead of being read without
// end; the sequence keeps what it held.
TEST(HostileSequenceFile, DevicesAreRefused) {
  for (const char *device : {"/dev/zero", "/dev/null", "/dev/urandom"}) {
    if (!fs::exists(device))
      continue;
    TScriptedUserInterface ui;
    TSequence s;
    s.LoadFromString("ABBA");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.AddFile(device)) << device;
    ShowFailure(s.Failure);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << device;
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{std::string("Not a sequence file (a device): ") + device});
    EXPECT_EQ(s.GetText(), "ABBA") << device;
  }
}

// Names with blanks, letters beyond ASCII, a leading dash, and an empty file.
TEST(HostileSequenceFile, OddNamesAndEmptyFilesLoad) {
  const struct {
    const char *Name;
    std::string Bytes;
  } cases[] = {
      {"with blanks .txt", "ACGT"},
      {"Sequenz \xC3\xBC\xC3\x9F \xE6\x97\xA5.txt", "ACGT"},
      {"-n", "ACGT"},
      {"--help", "ACGT"},
      {"empty.txt", ""},
  };
  for (const auto &c : cases) {
    TTempDir dir;
    TScriptedUserInterface ui;
    const std::string file = dir.Write(c.Name, c.Bytes);
    TSequence s;
    EXPECT_TRUE(s.LoadFromFile(file)) << c.Name;
    ShowFailure(s.Failure);
    EXPECT_EQ(s.GetText(), c.Bytes) << c.Name;
    EXPECT_EQ(s.FileNames, file) << c.Name;
    EXPECT_TRUE(ui.Events.empty()) << c.Name;
  }
}

// Where pipes are input (the command line), a pipe ends when its writer is
// done, so it is read like a file.
TEST(HostileSequenceFile, PipeIsReadToItsEnd) {
  SetPipesAccepted(true);
  TTempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    int fd = ::open(fifo.c_str(), O_WRONLY);
    for (int i = 0; i < 1000; ++i)
      (void)!::write(fd, "ACGT", 4);
    ::close(fd);
  });
  TScriptedUserInterface ui;
  TSequence s;
  EXPECT_TRUE(s.LoadFromFile(fifo));
  ShowFailure(s.Failure);
  writer.join();
  SetPipesAccepted(false);
  EXPECT_EQ(s.Count, 4000u);
  EXPECT_TRUE(ui.Events.empty());
}

// A file too large for the memory the process may take: a message, and the
// sequence is what it was before. Run in a child under a lowered
// address-space limit, so a crash shows as the child's end.
TEST(HostileSequenceFile, MemoryExhaustionIsAMessage) {
  if (Sanitized)
    GTEST_SKIP() << "the address sanitizer reserves more than the limit";
  TTempDir dir;
  const std::string huge = dir.File("huge");
  {
    int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // Sparse: 2 GiB of file, 4 GiB of symbols, no disk taken.
    ASSERT_EQ(::ftruncate(fd, off_t(2) << 30), 0);
    ::close(fd);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
      ::_exit(10);
    TScriptedUserInterface ui;
    TSequence s;
    s.LoadFromString("ABBA");
    const bool loaded = s.AddFile(huge);
    ShowFailure(s.Failure);
    const bool told = ui.Messages() == std::vector<std::string>{"Not enough memory to load " + huge};
    ::_exit(loaded ? 11 : !told ? 12 : s.GetText() != "ABBA" || s.FileNames != "" ? 13 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the load ended the process, signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 limit not set, 11 loaded, 12 not told, 13 sequence changed";
}

} // namespace
