// SPDX-License-Identifier: MIT
// Generation and partition of a long Gaussian series into 4 symbols with
// equal frequency, as the Generate dialog does on OK: the values are written
// as text, read back, sorted and mapped. Prints the time of each phase, the
// whole process time, and the ratio to a series ten times shorter (about 10
// for a linearithmic sort, 100 for a quadratic one).

#include "core/Random.h"
#include "generate/SequenceGenerator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

namespace {

using TClock = std::chrono::steady_clock;

double seconds(TClock::time_point from, TClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Generates and partitions `length` values; returns the wall time in seconds.
double run(long length, bool verbose) {
  RandSeed(20031);
  TSequenceGenerator generator(".");
  generator.Settings.Source = smGaussianNoise;
  generator.Settings.Output = TOutputMode::SymbolsInLine;
  generator.Settings.Length = std::to_string(length);
  generator.Settings.AlphabetSize = "4";
  generator.Settings.Alphabet = "ACGT";
  generator.Settings.Partition = TPartitionMethod::EqualFrequency;
  TClock::time_point start = TClock::now();
  if (!generator.GenerateValues()) {
    std::fprintf(stderr, "generation failed\n");
    std::exit(1);
  }
  TClock::time_point generated = TClock::now();
  generator.PartitionValues("");
  TClock::time_point partitioned = TClock::now();
  std::string text = generator.Text();
  TClock::time_point written = TClock::now();
  if (verbose) {
    std::printf("values                 %ld\n", length);
    std::printf("generate (s)           %.3f\n", seconds(start, generated));
    std::printf("partition (s)          %.3f\n", seconds(generated, partitioned));
    std::printf("file text (s)          %.3f\n", seconds(partitioned, written));
    std::printf("symbols                %zu\n", generator.valueList.back().size());
  }
  return seconds(start, written);
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv) {
  TClock::time_point processStart = TClock::now();
  long length = 1000000;
  if (argc > 1) {
    char *end = nullptr;
    length = std::strtol(argv[1], &end, 10);
    // A tenth of the length is generated too, so it needs ten values at least.
    if (end == argv[1] || *end != '\0' || length < 10) {
      std::fprintf(stderr, "usage: %s [values, at least 10]\n", argv[0]);
      return 2;
    }
  }
  double full = run(length, true);
  double wholeProcess = seconds(processStart, TClock::now());
  double cpu = cpuSeconds();
  double tenth = run(length / 10, false);
  std::printf("generate+partition (s) %.3f\n", full);
  std::printf("whole process (s)      %.3f wall, %.3f cpu\n", wholeProcess, cpu);
  std::printf("%ld values (s)      %.3f\n", length / 10, tenth);
  std::printf("ratio 10x length       %.1f\n", tenth > 0 ? full / tenth : 0.0);
  return 0;
}
