// SPDX-License-Identifier: MIT
#include "cli/CliOutput.h"

#include "cli/CliCommands.h"
#include "cli/CliProgress.h"
#include "core/Globals.h"

#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace {
// The cause of the first failed write to standard output, 0 while none.
int stdoutError = 0;
// Set after the message has been given, so that a later call returns the failure without repeating
// it.
bool stdoutTold = false;
} // namespace

// After the first failure nothing more is written, and stdoutError keeps that first cause.
bool WriteOut(const std::string &text) {
  if (stdoutError != 0)
    return false;
  // On one terminal with the progress line, the output starts on a clean line.
  static const bool sameTerminal = ::isatty(1) && ::isatty(2);
  if (sameTerminal)
    TCliProgress::ClearActive();
  // Cleared so that an older error is not taken for the cause. When the failure leaves errno at 0,
  // EIO stands in, because 0 in stdoutError means success.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::ferror(stdout))
    stdoutError = errno != 0 ? errno : EIO;
  return stdoutError == 0;
}

bool FlushOut() {
  errno = 0;
  if (std::fflush(stdout) != 0 && stdoutError == 0)
    stdoutError = errno != 0 ? errno : EIO;
  return stdoutError == 0;
}

int FinishStandardOutput(const std::string &command, int status) {
  FlushOut();
  // Catches failed writes that went to stdout directly and not through WriteOut.
  if (stdoutError == 0 && std::ferror(stdout))
    stdoutError = EIO;
  if (stdoutError == 0)
    return status;
  if (!stdoutTold)
    CliFail(command, "cannot write to standard output", stdoutError);
  stdoutTold = true;
  return ExitInputError;
}

bool WriteOutput(const std::string &command, const std::string &target, const std::string &data,
                 const std::string &failText) {
  // Flushes at once, so the result also covers data that was still in the buffer.
  if (target == "-") {
    WriteOut(data);
    return FinishStandardOutput(command, ExitOk) == ExitOk;
  }
  const int error = ErrorOf(AtomicWriteFile(target, data));
  if (error == 0)
    return true;
  CliFail(command, failText.empty() ? "cannot write " + target : failText, error);
  return false;
}

bool OutputIsNotInput(const std::string &command, const std::string &output,
                      const std::vector<std::string> &inputs) {
  struct stat out {};
  // An output that does not exist yet, or is a device or pipe, passes without a comparison.
  if (output == "-" || ::stat(output.c_str(), &out) != 0 || !S_ISREG(out.st_mode))
    return true;
  for (const std::string &input : inputs) {
    struct stat in {};
    // An input that cannot be looked up is skipped here and is not reported.
    if (input == "-" || ::stat(input.c_str(), &in) != 0)
      continue;
    if (in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
      CliFail(command, "the output " + output + " is the input " + input + "; nothing was written");
      return false;
    }
  }
  return true;
}
