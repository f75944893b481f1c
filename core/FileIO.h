// SPDX-License-Identifier: MIT
#pragma once

#include "core/Failure.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// File input and output shared by every reader and writer of the program.
// Failures carry the errno; EISDIR stands for a folder, ENODEV for a device
// or a socket and ESPIPE for a pipe (FIFO) where a regular file is expected.

// Whether readers take pipes (FIFOs) where a file is expected, reading them
// to their end once a writer comes. The command line does (a pipe is given
// on purpose there); the windows do not, since a pipe nobody writes to would
// block them for good.
void SetPipesAccepted(bool accepted);
bool PipesAccepted();

struct TReadOptions {
  bool AcceptPipes = PipesAccepted();
};

// Opens a file for reading without waiting on it: a FIFO, a device or a
// socket never blocks the open. Folders, devices and sockets are refused,
// pipes unless `options` accept them. On success `fd` is open (the caller
// closes it; read it with ReadSome, which waits for a pipe's writer) and
// `info` its fstat.
TOutcome OpenForReading(const std::string &fileName, int &fd, struct stat &info,
                        const TReadOptions &options = {});

// read(2) of a descriptor from OpenForReading: waits for a pipe's writer,
// retries after signals. -1 and errno on failure, 0 at the end.
ssize_t ReadSome(int fd, void *buffer, std::size_t size);

// The whole content of a file, opened as OpenForReading opens it. A regular
// file is read up to the end the read finds; a pipe to its end.
TOutcome ReadWholeFile(const std::string &fileName, std::string &data, const TReadOptions &options = {});

// The rest of an open descriptor (standard input for "-"), read to its end
// and left open.
TOutcome ReadWholeDescriptor(int fd, std::string &data);

// Writes `text` unchanged to `fileName`, replacing the file atomically.
TOutcome WriteTextFile(const std::string &text, const std::string &fileName);
// The same, for any bytes: the old file stays whole until the new one is
// complete, and a killed save leaves no file behind where the file system
// has unnamed temporary files (O_TMPFILE); elsewhere its named temporary
// holds host and process and is swept by a later save of the same target
// once that process is gone. A target that is a device or a pipe is written
// in place; a symbolic link is followed and its target replaced. Without
// `durable` the data is not forced to the disk before the rename: for files
// that are only recomputed when a power failure cuts them.
TOutcome AtomicWriteFile(const std::string &fileName, const std::string &data, bool durable = true);

// Whether saves try unnamed temporaries first (the default); off, they take
// the named way that file systems without O_TMPFILE take.
void SetUnnamedTemporaries(bool tried);

// The prefix of the named temporaries a save of `fileName` makes beside it.
std::string TemporaryPrefix(const std::string &fileName);
// Removes the named temporaries of earlier saves of `fileName` whose process
// is gone (same host) or which are older than a day.
void SweepTemporaries(const std::string &fileName);

// What a file on disk was when it was read: replacing it is safe while it
// still is the same.
struct TFileStamp {
  bool Exists = false;
  std::uint64_t Device = 0, Inode = 0, Size = 0;
  std::int64_t ModifiedNs = 0;
  std::uint64_t Hash = 0; // of the content; 0 when not taken
  bool operator==(const TFileStamp &other) const = default;
};
// The stamp of `fileName` now; `content` (what was read or written) gives
// the hash without reading the file again.
TFileStamp StampOfFile(const std::string &fileName);
TFileStamp StampOfFile(const std::string &fileName, const std::string &content);
// Whether the file on disk is no longer the one stamped: another program
// wrote, replaced, created or removed it. Hashes its content when the stamp
// holds a hash and the size matches.
bool ChangedSince(const std::string &fileName, const TFileStamp &stamp);
