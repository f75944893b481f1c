// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// A broken invariant ends the run like a sanitizer report, so libFuzzer keeps
// the input that caused it.
#define FUZZ_CHECK(condition)                                                                                \
  do {                                                                                                       \
    if (!(condition)) {                                                                                      \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                     \
      std::abort();                                                                                          \
    }                                                                                                        \
  } while (0)

// A file in memory with a path the readers can open like any other file.
class TMemoryFile {
public:
  TMemoryFile(const char *data, std::size_t size) {
    FFd = ::memfd_create("fuzz", MFD_CLOEXEC);
    FUZZ_CHECK(FFd >= 0);
    std::size_t done = 0;
    while (done < size) {
      ssize_t n = ::write(FFd, data + done, size - done);
      FUZZ_CHECK(n > 0);
      done += static_cast<std::size_t>(n);
    }
    FPath = "/proc/self/fd/" + std::to_string(FFd);
  }
  ~TMemoryFile() { ::close(FFd); }
  TMemoryFile(const TMemoryFile &) = delete;
  TMemoryFile &operator=(const TMemoryFile &) = delete;

  const std::string &Path() const { return FPath; }

private:
  int FFd = -1;
  std::string FPath;
};

// A private folder for the writers, made on first use and removed at exit.
class TFuzzFolder {
public:
  TFuzzFolder() {
    char pattern[] = "/tmp/quorvant-fuzz-XXXXXX";
    const char *made = ::mkdtemp(pattern);
    FUZZ_CHECK(made != nullptr);
    FPath = made;
  }
  ~TFuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  std::string File(const std::string &name) const { return FPath + "/" + name; }

private:
  std::string FPath;
};

inline const TFuzzFolder &FuzzFolder() {
  static const TFuzzFolder folder;
  return folder;
}
