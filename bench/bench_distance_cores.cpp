// SPDX-License-Identifier: MIT
// The algorithmic distance of 20 random DNA sequences of 10^5 symbols
// (N + N(N+1)/2 = 230 engine runs) with the runs on 1 worker thread, on 2 and
// on every core, in one process: whole-run seconds and the speed-up over one
// thread. The matrices of every run are compared with those of one thread.

#include "analysis/AlgorithmicDistanceCalc.h"
#include "analysis/RunPool.h"
#include "core/Random.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double seconds(TClock::time_point from, TClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

} // namespace

int main(int argc, char **argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 20;
  const int length = argc > 2 ? std::atoi(argv[2]) : 100000;
  RandSeed(4711);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvant_bench_distance_cores";
  std::filesystem::create_directories(dir);
  std::vector<std::string> files;
  for (int i = 0; i < count; ++i) {
    files.push_back((dir / ("seq" + std::to_string(i) + ".txt")).string());
    std::string text(length, 'A');
    for (char &c : text)
      c = "ACGT"[RandomIndex(4)];
    std::ofstream(files.back(), std::ios::binary) << text;
  }

  const int cores = TRunPool::DefaultThreads();
  std::printf("sequences %d of %d symbols, %lld engine runs, %d cores\n", count, length,
              static_cast<long long>(TAlgorithmicDistance::RunCount(count)), cores);
  std::vector<std::vector<std::string>> reference;
  double oneThread = 0;
  for (int threads : {1, 2, cores}) {
    TAlgorithmicDistance distance;
    distance.Threads = threads;
    TProgress quiet;
    const TClock::time_point start = TClock::now();
    const bool ok = distance.Compute(files, {}, ExcludedBytes(TCharacterSet::ControlExceptCrLf), quiet, {});
    const double s = seconds(start, TClock::now());
    if (!ok) {
      std::fprintf(stderr, "the computation failed\n");
      return 1;
    }
    const std::vector<std::vector<std::string>> rows = distance.GridRows(".");
    if (reference.empty()) {
      reference = rows;
      oneThread = s;
    }
    std::printf("threads %3d   %8.3f s   speed-up %5.2f   matrices %s\n", threads, s, oneThread / s,
                rows == reference ? "same" : "DIFFERENT");
  }
  std::filesystem::remove_all(dir);
  return 0;
}
