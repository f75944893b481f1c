// SPDX-License-Identifier: MIT
#include "core/FileIO.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <random>
#include <signal.h>
#include <string_view>
#include <unistd.h>

namespace {

std::atomic<bool> pipesAccepted{false};
std::atomic<bool> unnamedTried{true};

// Files up to this size get a content hash in their stamp.
constexpr std::uint64_t HashLimit = std::uint64_t(256) << 20;

// A close that keeps the errno of the failure being reported.
void closeQuietly(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

int writeAll(int fd, const std::string &data) {
  const char *p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Devices and pipes are written where they are; a pipe without a reader is
// refused (ENXIO) instead of waiting for one.
int writeInPlace(const std::string &fileName, const std::string &data) {
  int fd = ::open(fileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return errno;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  int error = writeAll(fd, data);
  if (::close(fd) != 0 && error == 0)
    error = errno;
  return error;
}

int readAll(int fd, std::string &bytes) {
  char block[65536];
  for (;;) {
    const ssize_t got = ReadSome(fd, block, sizeof block);
    if (got < 0)
      return errno;
    if (got == 0)
      return 0;
    bytes.append(block, static_cast<std::size_t>(got));
  }
}

std::string hostName() {
  char host[HOST_NAME_MAX + 1] = {};
  if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0')
    return "host";
  std::string name(host);
  for (char &c : name)
    if (c == '/')
      c = '_';
  return name;
}

std::string randomTag() {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::string tag(8, 'a');
  for (char &c : tag)
    c = letters[generator() % (sizeof letters - 1)];
  return tag;
}

std::string folderOf(const std::string &target) {
  std::filesystem::path path(target);
  return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

// A fresh temporary name beside `target`: prefix, host, process, a tag.
std::string temporaryName(const std::string &target) {
  return folderOf(target) + "/" + TemporaryPrefix(target) + hostName() + "." + std::to_string(::getpid()) +
         "." + randomTag();
}

// Writes `data` into the open descriptor, gives it its mode and, when
// `durable`, forces it to the disk.
int fill(int fd, const std::string &data, mode_t mode, bool durable) {
  int error = writeAll(fd, data);
  if (error == 0 && ::fchmod(fd, mode) != 0)
    error = errno;
  if (error == 0 && durable && ::fsync(fd) != 0)
    error = errno;
  return error;
}

// Closes the complete temporary `temp` and puts it in the place of `target`;
// on any failure the temporary is removed and the target stays as it was.
int closeAndRename(int fd, int error, const std::string &temp, const std::string &target) {
  if (::close(fd) != 0 && error == 0)
    error = errno;
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
    error = errno;
  if (error != 0)
    ::unlink(temp.c_str());
  return error;
}

// The unnamed way: the file has no name until it is complete, and then only
// for the moment between link and rename.
// Returns -1 when the file system has no unnamed temporary files.
int writeUnnamed(const std::string &target, const std::string &data, mode_t mode, bool durable) {
  const int fd = ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0)
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? -1 : errno;
  int error = fill(fd, data, mode, durable);
  if (error != 0) {
    ::close(fd);
    return error;
  }
  const std::string temp = temporaryName(target);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    error = errno;
    ::close(fd);
    // Without /proc the named way still works.
    return error == ENOENT ? -1 : error;
  }
  return closeAndRename(fd, error, temp, target);
}

int writeNamed(const std::string &target, const std::string &data, mode_t mode, bool durable) {
  SweepTemporaries(target);
  const std::string temp = temporaryName(target);
  const int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0)
    return errno;
  return closeAndRename(fd, fill(fd, data, mode, durable), temp, target);
}

std::uint64_t hashOf(std::string_view bytes) {
  const std::uint64_t h = std::hash<std::string_view>{}(bytes);
  return h == 0 ? 1 : h;
}

} // namespace

ssize_t ReadSome(int fd, void *buffer, std::size_t size) {
  // Only pipes are left non-blocking. Before their writer comes a read gives
  // 0 as at the end; poll waits until the writer writes or has left.
  const bool pipe = (::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0;
  for (;;) {
    if (pipe) {
      pollfd wait{fd, POLLIN, 0};
      if (::poll(&wait, 1, -1) < 0) {
        if (errno == EINTR)
          continue;
        return -1;
      }
    }
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0)
      return got;
    if (errno != EINTR && errno != EAGAIN)
      return -1;
  }
}

void SetPipesAccepted(bool accepted) { pipesAccepted = accepted; }

void SetUnnamedTemporaries(bool tried) { unnamedTried = tried; }

bool PipesAccepted() { return pipesAccepted; }

TOutcome OpenForReading(const std::string &fileName, int &fd, struct stat &info,
                        const TReadOptions &options) {
  fd = -1;
  int opened = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (opened < 0)
    return FailureOf(errno);
  if (::fstat(opened, &info) != 0) {
    closeQuietly(opened);
    return FailureOf(errno);
  }
  int refusal = 0;
  if (S_ISDIR(info.st_mode))
    refusal = EISDIR;
  else if (S_ISFIFO(info.st_mode) && !options.AcceptPipes)
    refusal = ESPIPE;
  else if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode))
    refusal = ENODEV;
  if (refusal != 0) {
    ::close(opened);
    return FailureOf(refusal);
  }
  // A pipe stays non-blocking: ReadSome waits for its writer with poll,
  // where a blocking open again would miss a writer that already left.
  if (!S_ISFIFO(info.st_mode))
    ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  fd = opened;
  return std::nullopt;
}

TOutcome ReadWholeFile(const std::string &fileName, std::string &data, const TReadOptions &options) {
  int fd = -1;
  struct stat info {};
  if (TOutcome failed = OpenForReading(fileName, fd, info, options))
    return failed;
  TOutcome failed = ReadWholeDescriptor(fd, data);
  ::close(fd);
  return failed;
}

TOutcome ReadWholeDescriptor(int fd, std::string &data) {
  struct stat info {};
  std::string bytes;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  if (const int error = readAll(fd, bytes))
    return FailureOf(error);
  data = std::move(bytes);
  return std::nullopt;
}

TOutcome WriteTextFile(const std::string &text, const std::string &fileName) {
  return AtomicWriteFile(fileName, text);
}

TOutcome AtomicWriteFile(const std::string &fileName, const std::string &data, bool durable) {
  std::string target = fileName;
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    if (char *resolved = ::realpath(target.c_str(), nullptr)) {
      target = resolved;
      std::free(resolved);
    }
  }
  bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode))
    return FailureOf(EISDIR);
  if (exists && !S_ISREG(info.st_mode)) {
    const int error = writeInPlace(target, data);
    return error == 0 ? TOutcome() : FailureOf(error);
  }

  mode_t mode;
  if (exists) {
    mode = info.st_mode & 07777;
  } else {
    // Read once: reading the umask means setting it, which must not race
    // between threads that write files.
    static const mode_t mask = [] {
      const mode_t m = ::umask(0);
      ::umask(m);
      return m;
    }();
    mode = 0666 & ~mask;
  }
  int error = unnamedTried ? writeUnnamed(target, data, mode, durable) : -1;
  if (error < 0)
    error = writeNamed(target, data, mode, durable);
  return error == 0 ? TOutcome() : FailureOf(error);
}

std::string TemporaryPrefix(const std::string &fileName) {
  return "." + std::filesystem::path(fileName).filename().string() + ".qvtmp.";
}

void SweepTemporaries(const std::string &fileName) {
  const std::string folder = folderOf(fileName);
  const std::string prefix = TemporaryPrefix(fileName);
  const std::string host = hostName();
  DIR *dir = ::opendir(folder.c_str());
  if (!dir)
    return;
  const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
  while (const dirent *entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0)
      continue;
    // prefix, host (may hold dots), process, tag.
    const std::string rest = name.substr(prefix.size());
    const std::size_t tagDot = rest.rfind('.');
    const std::size_t pidDot =
        tagDot == std::string::npos || tagDot == 0 ? std::string::npos : rest.rfind('.', tagDot - 1);
    if (pidDot == std::string::npos)
      continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      continue;
    char *end = nullptr;
    const long pid = std::strtol(rest.c_str() + pidDot + 1, &end, 10);
    const bool ours = rest.compare(0, pidDot, host) == 0 && end == rest.c_str() + tagDot && pid > 0;
    const bool gone = ours && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    if (gone || info.st_mtime < dayAgo)
      ::unlink(path.c_str());
  }
  ::closedir(dir);
}

TFileStamp StampOfFile(const std::string &fileName) {
  TFileStamp stamp;
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0)
    return stamp;
  stamp.Exists = true;
  stamp.Device = info.st_dev;
  stamp.Inode = info.st_ino;
  stamp.Size = static_cast<std::uint64_t>(info.st_size);
  stamp.ModifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

TFileStamp StampOfFile(const std::string &fileName, const std::string &content) {
  TFileStamp stamp = StampOfFile(fileName);
  if (stamp.Exists && stamp.Size == content.size() && stamp.Size <= HashLimit)
    stamp.Hash = hashOf(content);
  return stamp;
}

bool ChangedSince(const std::string &fileName, const TFileStamp &stamp) {
  const TFileStamp now = StampOfFile(fileName);
  if (now.Exists != stamp.Exists)
    return true;
  if (!now.Exists)
    return false;
  if (now.Size != stamp.Size || now.ModifiedNs != stamp.ModifiedNs || now.Inode != stamp.Inode ||
      now.Device != stamp.Device)
    return true;
  if (stamp.Hash == 0)
    return false;
  // Same size and time can still hide a rewrite within the clock's grain.
  std::string content;
  TReadOptions regularOnly;
  regularOnly.AcceptPipes = false;
  if (ReadWholeFile(fileName, content, regularOnly))
    return true;
  return hashOf(content) != stamp.Hash;
}
