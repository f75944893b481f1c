// SPDX-License-Identifier: MIT
// FIFOs, devices, folders and sockets where a regular file is expected,
// through every reader: the windows' loaders refuse each with a message and
// never block; the command line refuses devices, sockets and folders and
// reads a FIFO named on purpose once its writer comes.
#include "CliRun.h"

#include "analysis/KCache.h"
#include "core/FastaRecords.h"
#include "core/FileIO.h"
#include "core/Sequences.h"
#include "matrix/MatrixText.h"
#include "project/ProjectFile.h"
#include "project/TreeFile.h"
#include "transform/AlphabetChange.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

enum class TSpecialKind { Fifo, CharacterDevice, Folder, Socket };

const char *kindName(TSpecialKind kind) {
  switch (kind) {
  case TSpecialKind::Fifo: return "Fifo";
  case TSpecialKind::CharacterDevice: return "CharDevice";
  case TSpecialKind::Folder: return "Folder";
  case TSpecialKind::Socket: return "Socket";
  }
  return "";
}

void PrintTo(TSpecialKind kind, std::ostream *out) { *out << kindName(kind); }

// Makes a special file of `kind` at `path`. A character device is reached
// through a symbolic link to /dev/null, which reads as empty: only a refusal
// tells it from an empty file.
void makeSpecial(TSpecialKind kind, const std::string &path) {
  switch (kind) {
  case TSpecialKind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
  case TSpecialKind::CharacterDevice: ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); break;
  case TSpecialKind::Folder: ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); break;
  case TSpecialKind::Socket: {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd); // the socket file stays
    break;
  }
  }
}

// One reader of the windows: true when it refused `path` with a message.
struct TReader {
  const char *Name;
  std::function<bool(const std::string &path, const TTempDir &dir)> Refuses;
};

const std::string CacheKey = std::string(64, 'a');

const TReader WindowReaders[] = {
    {"sequence file",
     [](const std::string &path, const TTempDir &) {
       TSequence sequence;
       const TOutcome failed = sequence.ReadFile(path);
       return failed && !failed->Message.empty();
     }},
    {"FASTA records",
     [](const std::string &path, const TTempDir &) {
       std::vector<TRecFastaRecord> records;
       std::string error;
       return !ReadFastaRecords(path, records, error) && !error.empty();
     }},
    {"project file",
     [](const std::string &path, const TTempDir &) {
       TRecProjectSettings settings;
       const TOutcome failed = TProjectFile::Read(path, settings);
       return failed && failed->Message.find("could not be read") != std::string::npos;
     }},
    {"tree file",
     [](const std::string &path, const TTempDir &) {
       return TTreeFile::Load(path).Error.find("could not be read") != std::string::npos;
     }},
    {"matrix text",
     [](const std::string &path, const TTempDir &) {
       std::string text;
       return !ReadMatrixFile(path, text);
     }},
    {"changed alphabet",
     [](const std::string &path, const TTempDir &dir) {
       TAlphabetChange::TTable table{};
       return !TAlphabetChange::TranslateFile(path, dir.File("translated"), table);
     }},
    {"K cache entry",
     [](const std::string &, const TTempDir &dir) {
       TRecKValue value;
       return !TKCache(dir.File("cache")).Find(CacheKey, 1, value);
     }},
};

// Where each reader looks: the K cache only reads its own entry names.
std::string placeFor(const TReader &reader, const TTempDir &dir) {
  if (std::string(reader.Name) == "K cache entry") {
    ::mkdir(dir.File("cache").c_str(), 0700);
    ::mkdir(dir.File("cache/aa").c_str(), 0700);
    return dir.File("cache/aa/" + CacheKey);
  }
  return dir.File("special");
}

// Runs `body` in a child under an alarm: a reader that blocks is killed and
// shows as a signal, not as a hanging test.
int inChild(const std::function<bool()> &body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(10);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

class SpecialFile : public ::testing::TestWithParam<TSpecialKind> {};

TEST_P(SpecialFile, EveryWindowReaderRefusesItWithoutBlocking) {
  for (const TReader &reader : WindowReaders) {
    TTempDir dir;
    const std::string path = placeFor(reader, dir);
    makeSpecial(GetParam(), path);
    // 0 refused, 1 read as if it were a file, 114 (SIGALRM) blocked.
    EXPECT_EQ(inChild([&] { return reader.Refuses(path, dir); }), 0) << reader.Name;
  }
}

// The command line's readers of sequences, matrix texts and K tables.
struct TCliReader {
  const char *Command;
  std::vector<std::string> Options;
  const char *Content;   // what a FIFO's writer gives
  const char *ReadShows; // on standard output or error once a FIFO was read
};

const TCliReader CliReaders[] = {
    {"complexity", {}, "ACGTACGT", "\t8\t4\t"},
    {"tree", {}, "0\t1\r\n1\t0\r\n", ""},
    {"distance", {"--merge"}, "garbage", "is not a K table"},
};

TEST_P(SpecialFile, CommandLineRefusesDevicesAndReadsAFifoNamedOnPurpose) {
  for (const TCliReader &reader : CliReaders) {
    TTempDir dir;
    const std::string path = dir.File("special");
    makeSpecial(GetParam(), path);
    std::vector<std::string> args = reader.Options;
    args.push_back("--");
    args.push_back(path);
    std::thread writer;
    if (GetParam() == TSpecialKind::Fifo)
      writer = std::thread([&] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        (void)!::write(fd, reader.Content, std::strlen(reader.Content));
        ::close(fd);
      });
    const TCliResult result = RunCli(reader.Command, args, "timeout 20");
    if (writer.joinable())
      writer.join();
    if (GetParam() == TSpecialKind::Fifo) {
      EXPECT_NE((result.Out + result.Err).find(reader.ReadShows), std::string::npos)
          << reader.Command << result.Err;
      EXPECT_NE(result.Status, 124) << reader.Command << " blocked";
      if (std::string(reader.Command) != "distance") {
        EXPECT_EQ(result.Status, 0) << reader.Command << result.Err;
      }
    } else {
      EXPECT_EQ(result.Status, 1) << reader.Command << result.Err;
      EXPECT_NE(result.Err.find(path), std::string::npos) << reader.Command << result.Err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SpecialFile,
                         ::testing::Values(TSpecialKind::Fifo, TSpecialKind::CharacterDevice,
                                           TSpecialKind::Folder, TSpecialKind::Socket),
                         [](const ::testing::TestParamInfo<TSpecialKind> &info) {
                           return kindName(info.param);
                         });

} // namespace
