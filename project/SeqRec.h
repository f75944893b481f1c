// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// What the project knows about one sequence file: looked up once, when the
// entry is made, and never refreshed.
struct TSeqRec {
  bool Found = false;         // the file existed when the entry was made
  std::string Path;           // full file name
  std::int64_t Size = 0;      // bytes; meaningful only if Found
  std::uint32_t FileDate = 0; // MS-DOS packed local time; meaningful only if Found
};

// Looks the file up under `path` (any kind of file).
TSeqRec MakeSeqRec(const std::string &path);

// MS-DOS packed date and time (date in the high 16 bits, time in the low 16
// bits, two-second resolution) from and to local calendar time.
std::uint32_t DateTimeToFileDate(std::time_t time);
std::time_t FileDateToDateTime(std::uint32_t fileDate);
