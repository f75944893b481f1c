// SPDX-License-Identifier: MIT
// The algorithmic distance of 10 sequences of 2,000 symbols each, as the
// Algorithmic Distance command computes it: every sequence and every pair
// compressed by the grammar engine (N + N(N+1)/2 = 65 runs). Prints the time
// of the whole computation, the mean per engine run, and the whole process
// time (start-up and writing the files included): the baseline for work on
// the engine's speed.

#include "analysis/AlgorithmicDistanceCalc.h"
#include "core/Random.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
const TClock::time_point ProcessStart = TClock::now();

double seconds(TClock::time_point from, TClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// DNA-like text with some repeated stretches, so that both engine phases work.
std::string sequenceText(int length) {
  std::string text;
  while (static_cast<int>(text.size()) < length) {
    if (text.size() > 100 && RandomIndex(4) == 0) {
      const std::size_t from = RandomIndex(static_cast<std::uint32_t>(text.size() - 50));
      text += text.substr(from, 10 + RandomIndex(40));
    } else
      text += "ACGT"[RandomIndex(4)];
  }
  text.resize(length);
  return text;
}

} // namespace

int main() {
  const int count = 10, length = 2000;
  RandSeed(20260);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvant_bench_distance";
  std::filesystem::create_directories(dir);
  std::vector<std::string> files;
  for (int i = 0; i < count; ++i) {
    files.push_back((dir / ("seq" + std::to_string(i) + ".txt")).string());
    std::ofstream(files.back(), std::ios::binary) << sequenceText(length);
  }

  TAlgorithmicDistance distance;
  TProgress quiet;
  const TClock::time_point start = TClock::now();
  const bool ok = distance.Compute(files, {}, ExcludedBytes(TCharacterSet::ControlExceptCrLf), quiet, {});
  const TClock::time_point end = TClock::now();
  std::filesystem::remove_all(dir);
  if (!ok) {
    std::fprintf(stderr, "the computation failed\n");
    return 1;
  }
  const double total = seconds(start, end);
  const auto runs = TAlgorithmicDistance::RunCount(count);
  std::printf("sequences              %d\n", count);
  std::printf("symbols each           %d\n", length);
  std::printf("engine runs            %lld\n", static_cast<long long>(runs));
  std::printf("K(0), K(0+0)           %lld, %lld\n", static_cast<long long>(distance.SingleK[0]),
              static_cast<long long>(distance.PairK[0][0]));
  std::printf("distance (s)           %.3f\n", total);
  std::printf("per engine run (ms)    %.2f\n", 1000.0 * total / static_cast<double>(runs));
  std::printf("whole process (s)      %.3f\n", seconds(ProcessStart, TClock::now()));
  return 0;
}
