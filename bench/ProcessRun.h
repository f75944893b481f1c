// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// One benchmark run of another program, as a whole process.
struct TRun {
  bool Ok = false;
  double Seconds = 0;
  long PeakKb = 0;
};

// Runs `argv` (argv[0] a full path) with stdin from `input` (or /dev/null)
// and stdout to /dev/null, in `folder` (or here); the wall time and the
// child's peak resident size. Ok when it exits with 0.
TRun run(const std::vector<std::string> &argv, const std::string &folder, const std::string &input = "");
