// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// Where the subcommands write: standard output (checked on every write and
// at the final flush) or a named file replaced whole, "-" meaning standard
// output.

// Writes to standard output; false once any write has failed.
bool WriteOut(const std::string &text);
// Hands what is written so far on to the reader; false once a write failed.
bool FlushOut();
// The status after the last write: `status`, or 1 with the message when a
// write or the final flush of standard output failed (told once).
int FinishStandardOutput(const std::string &command, int status);

// Writes `data` to `target` ("-" standard output, else the file replaced
// atomically); false after telling standard error `failText` ("cannot write
// TARGET" when empty) and the cause.
bool WriteOutput(const std::string &command, const std::string &target, const std::string &data,
                 const std::string &failText = {});

// False, after naming both, when the existing file `output` is one of
// `inputs` by device and inode (any spelling, symbolic or hard link).
bool OutputIsNotInput(const std::string &command, const std::string &output,
                      const std::vector<std::string> &inputs);
