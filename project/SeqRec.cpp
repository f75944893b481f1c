// SPDX-License-Identifier: MIT
#include "project/SeqRec.h"

#include <sys/stat.h>

// Looks up a file with a single stat call and converts its modification time to and from the
// packed form. If stat fails, only Path is set and the other fields keep their defaults. The two
// conversions use local time and mirror each other, apart from the odd second lost in packing.
TSeqRec MakeSeqRec(const std::string &path) {
  TSeqRec rec;
  rec.Path = path;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    rec.Found = true;
    rec.Size = static_cast<std::int64_t>(info.st_size);
    rec.FileDate = DateTimeToFileDate(info.st_mtime);
  }
  return rec;
}

std::uint32_t DateTimeToFileDate(std::time_t time) {
  std::tm local{};
  if (!::localtime_r(&time, &local))
    return 0;
  int year = local.tm_year + 1900;
  // The layout counts years from 1980 in seven bits.
  if (year < 1980)
    return (1u << 5 | 1u) << 16;
  // Seven bits hold at most 127, and 1980 + 127 = 2107; only the year is capped, month and day
  // stay.
  if (year > 2107)
    year = 2107;
  std::uint32_t date =
      static_cast<std::uint32_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  // Seconds are halved to fit five bits: 13:45:31 gives 13 << 11 | 45 << 5 | 15 = 28079, which
  // unpacks as 13:45:30.
  std::uint32_t clock =
      static_cast<std::uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  return date << 16 | clock;
}

std::time_t FileDateToDateTime(std::uint32_t fileDate) {
  std::uint32_t date = fileDate >> 16;
  std::uint32_t clock = fileDate & 0xFFFF;
  std::tm local{};
  local.tm_year = static_cast<int>((date >> 9) + 1980 - 1900);
  local.tm_mon = static_cast<int>(((date >> 5) & 0x0F)) - 1;
  local.tm_mday = static_cast<int>(date & 0x1F);
  local.tm_hour = static_cast<int>(clock >> 11);
  local.tm_min = static_cast<int>((clock >> 5) & 0x3F);
  local.tm_sec = static_cast<int>((clock & 0x1F) * 2);
  // Lets mktime decide whether daylight saving applies on that date.
  local.tm_isdst = -1;
  return std::mktime(&local);
}
