#include "analysis/KCache.h"

#include "analysis/ContentHash.h"
#include "core/Globals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A new file under a temporary name, then renamed over the entry: readers
// see the old entry or the whole new one. No fsync: a cache entry lost or cut
// by a power failure is only recomputed, since a damaged entry is ignored,
// and thousands of small runs must not wait for the disk each.
bool writeWhole(const std::string &fileName, const std::string &data) {
  std::string temp = fileName + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0)
    return false;
  bool ok = true;
  const char *p = data.data();
  std::size_t left = data.size();
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR)
      continue;
    ok = n > 0;
    if (ok) {
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  // mkstemp makes the file private; entries are as readable as other files.
  // The process's umask, read once: reading it means setting it, which must
  // not race between the threads that store entries.
  static const mode_t mask = [] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  ok = ::fchmod(fd, 0666 & ~mask) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), fileName.c_str()) == 0;
  if (!ok)
    ::unlink(temp.c_str());
  return ok;
}

} // namespace

TKCache::TKCache(std::string folder) : FFolder(std::move(folder)) {}

std::string TKCache::Key(const std::string &inputHash) {
  return TContentHash::Of(std::string(KEngineVersion) + "\n" + inputHash);
}

std::string TKCache::entryName(const std::string &key) const {
  return JoinPath(JoinPath(FFolder, key.substr(0, 2)), key);
}

std::string TKCache::entryText(const std::string &key, const TRecKValue &value) {
  return "Quorvant K\t" + key + "\t" + (value.HasGrammar ? std::to_string(value.K) : std::string("-")) + "\t" +
         std::to_string(value.Length) + "\n";
}

bool TKCache::Find(const std::string &key, std::uint32_t length, TRecKValue &value) const {
  std::ifstream in(entryName(key), std::ios::binary);
  if (!in)
    return false;
  std::ostringstream text;
  text << in.rdbuf();
  const std::string entry = text.str();
  // Parse the fields back, then accept only an entry that is exactly what
  // Store writes for this key: a cut or changed byte anywhere shows.
  std::istringstream fields(entry);
  std::string magic, word, kText, lengthText;
  if (!std::getline(fields, magic, '\t') || !std::getline(fields, word, '\t') || !std::getline(fields, kText, '\t') ||
      !std::getline(fields, lengthText, '\n'))
    return false;
  TRecKValue read;
  read.HasGrammar = kText != "-";
  try {
    if (read.HasGrammar)
      read.K = std::stoull(kText);
    const unsigned long long l = std::stoull(lengthText);
    if (l != length)
      return false;
    read.Length = static_cast<std::uint32_t>(l);
  } catch (...) {
    return false;
  }
  if (entry != entryText(key, read))
    return false;
  value = read;
  return true;
}

bool TKCache::Store(const std::string &key, const TRecKValue &value) const {
  std::error_code error;
  std::filesystem::create_directories(JoinPath(FFolder, key.substr(0, 2)), error);
  if (!writeWhole(entryName(key), entryText(key, value))) {
    ++StoreFailures;
    return false;
  }
  return true;
}
