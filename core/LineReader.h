// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// The lines of a file, read in blocks so that a large file never sits in
// memory whole. Lines end at CR LF, LF or CR; a last line without an end
// counts when it holds anything. Files are checked as ReadWholeFile checks
// them (folders and devices are refused).
class TLineReader {
public:
  TLineReader() = default;
  TLineReader(const TLineReader &) = delete;
  TLineReader &operator=(const TLineReader &) = delete;
  ~TLineReader();

  // 0, or errno (EISDIR for a folder, ENODEV for a device, ESPIPE for a
  // pipe where pipes are not input): opened as OpenForReading opens.
  int Open(const std::string &fileName);
  // The next line without its end; false at the end of the file or on a
  // read error (then Error() is not 0).
  bool Next(std::string &line);
  int Error() const { return FError; }
  // The file's size when it is a regular file, else 0.
  std::uint64_t Size() const { return FSize; }

private:
  bool fill();

  int FFile = -1;
  int FError = 0;
  std::uint64_t FSize = 0;
  std::string FBlock;
  std::size_t FPos = 0;
  bool FAfterCR = false; // a LF right after a CR ends no line of its own
  bool FEnd = false;
};
