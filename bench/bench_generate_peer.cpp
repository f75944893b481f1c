// SPDX-License-Identifier: MIT
// 10^7 values from every source, cut into 4 symbols of equal frequency and
// written in one line, by quorvant-cli generate as a whole process, against
// the numpy script bench/generate_numpy.py doing the same for Gaussian
// values (generation, quantile cut, write), timed in the same run. Prints
// seconds, the ratio to numpy and the peak resident bytes per value.
// An argument gives another length.

#include "ProcessRun.h"

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char **argv) {
  const long length = argc > 1 ? std::atol(argv[1]) : 10000000;
  const std::string count = std::to_string(length);
  const fs::path folder = fs::temp_directory_path() / ("bench_generate_peer." + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string out = (folder / "out.txt").string();

  auto peer = [&] {
    return run({"/usr/bin/python3", QUORVANT_SOURCE "/bench/generate_numpy.py", count, out}, "");
  };
  std::printf("%ld values into 4 symbols, partitioned and written\n", length);
  std::printf("%-12s %10s %10s %8s %12s\n", "source", "quorvant", "numpy", "ratio", "bytes/value");
  bool faster = true;
  double worstBytes = 0;
  for (const char *source : {"white", "exponential", "gaussian", "bernoulli", "logistic", "henon-x",
                             "henon-y", "lorenz-x", "lorenz-y", "lorenz-z", "sine"}) {
    // numpy before and after, the faster of the two, to meet the same load.
    const TRun before = peer();
    const TRun us = run({QUORVANT_CLI, "generate", "--source", source, "--length", count, "--output",
                         "symbols-line", "--alphabet-size", "4", "--alphabet", "ACGT", "-o", out},
                        "");
    const TRun after = peer();
    const double numpy = std::min(before.Seconds, after.Seconds);
    const double bytes = us.PeakKb * 1024.0 / static_cast<double>(length);
    std::printf("%-12s %9.2fs %9.2fs %7.2fx %12.1f%s\n", source, us.Seconds, numpy, numpy / us.Seconds, bytes,
                us.Ok && before.Ok ? "" : "  (a run failed)");
    std::fflush(stdout);
    faster = faster && us.Seconds <= numpy;
    worstBytes = std::max(worstBytes, bytes);
  }
  std::printf("\nGoals: every source in no more time than numpy: %s; at most 40 bytes per value: %.1f, %s\n",
              faster ? "met" : "NOT met", worstBytes, worstBytes <= 40 ? "met" : "NOT met");
  fs::remove_all(folder);
  return 0;
}
