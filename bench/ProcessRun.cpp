// SPDX-License-Identifier: MIT
#include "ProcessRun.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

// Forks, sets up the child's folder and streams, replaces it with the program and waits for its
// end; the measured time covers all of this.
TRun run(const std::vector<std::string> &argv, const std::string &folder, const std::string &input) {
  TRun result;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (!folder.empty() && chdir(folder.c_str()) != 0)
      _exit(127);
    const int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    std::vector<char *> args;
    for (const std::string &arg : argv)
      args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit leaves alone the stdio buffers copied from the parent,
    // which exit would flush a second time.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // Fills in the usage of this child, so the peak of an earlier run does not carry over.
  wait4(child, &status, 0, &usage);
  result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.PeakKb = usage.ru_maxrss;
  result.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}
