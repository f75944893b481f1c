// SPDX-License-Identifier: MIT
#include "core/LineReader.h"

#include "core/FileIO.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Splits a file into lines from blocks of 64 KiB. Open must succeed before Next has anything to
// read; Next then takes text from FBlock at FPos and calls fill when the block is used up. FEnd
// stops further reads after the end or an error.
TLineReader::~TLineReader() {
  if (FFile >= 0)
    ::close(FFile);
}

int TLineReader::Open(const std::string &fileName) {
  struct stat info {};
  if (const TOutcome failed = OpenForReading(fileName, FFile, info))
    return failed->Error;
  FSize = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  return 0;
}

bool TLineReader::fill() {
  FBlock.resize(1 << 16);
  FPos = 0;
  const ssize_t got = FFile < 0 ? 0 : ReadSome(FFile, FBlock.data(), FBlock.size());
  if (got < 0)
    FError = errno;
  FBlock.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  FEnd = got <= 0;
  return got > 0;
}

bool TLineReader::Next(std::string &line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (FPos >= FBlock.size() && (FEnd || !fill()))
      return any;
    // The flag outlives both the call and the block, so a CR LF cut by a block boundary still ends
    // one line.
    if (FAfterCR) {
      FAfterCR = false;
      if (FBlock[FPos] == '\n') {
        ++FPos;
        continue;
      }
    }
    const char *begin = FBlock.data() + FPos;
    const std::size_t left = FBlock.size() - FPos;
    const char *end = static_cast<const char *>(std::memchr(begin, '\n', left));
    // Searching only before the LF finds whichever end comes first.
    const char *cr = static_cast<const char *>(
        std::memchr(begin, '\r', end ? static_cast<std::size_t>(end - begin) : left));
    if (cr)
      end = cr;
    // The line goes on in the next block, so keep this part.
    if (!end) {
      line.append(begin, left);
      FPos = FBlock.size();
      any = true;
      continue;
    }
    line.append(begin, static_cast<std::size_t>(end - begin));
    FPos += static_cast<std::size_t>(end - begin) + 1;
    FAfterCR = *end == '\r';
    return true;
  }
}
