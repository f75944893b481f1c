// SPDX-License-Identifier: MIT
// How long the calling thread (the windows' thread in the program) goes
// without hearing from a Calc analysis on one huge file: the windows process
// events only when the analysis reports, so the longest gap is the longest
// freeze. It also tells when a bar first moves: the first position past 0,
// whether of the files or runs counted or within the engine runs under way. Grammatical complexity, algorithmic distance and surrogate
// statistics (2 surrogates) of one random file over ACGT; each is cut off
// after a time limit. Arguments: the number of symbols (default 100000000)
// and the limit in seconds (default 20).

#include "analysis/AlgorithmicDistanceCalc.h"
#include "analysis/ComplexityAnalysis.h"
#include "analysis/SurrogateStatistics.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using TClock = std::chrono::steady_clock;

// Records the gaps between reports; past the limit it says stop, which the
// analyses obey after the current engine run, so the run is abandoned by
// ending the process from here.
class TGapProgress : public TProgress {
public:
  TGapProgress(const char *name, double limit) : FName(name), FLimit(limit) {}
  void Status(int, const std::string &) override { tick(); }
  void Position(std::int64_t done, std::int64_t) override {
    tick();
    if (done > 0 && FMoved < 0)
      FMoved = std::chrono::duration<double>(TClock::now() - FStart).count();
  }
  void Log(const std::string &) override { tick(); }
  bool KeepRunning() override {
    tick();
    return true;
  }
  void Report(const char *how) const {
    char moved[32] = "-";
    if (FMoved >= 0)
      std::snprintf(moved, sizeof moved, "%.3f", FMoved);
    std::printf("%s\t%s\t%.3f\t%s\t%.3f\t%ld\n", FName, how, FFirst, moved, FWorst, FReports);
    std::fflush(stdout);
  }

private:
  void tick() {
    const TClock::time_point now = TClock::now();
    const double gap = std::chrono::duration<double>(now - FLast).count();
    if (FReports == 0)
      FFirst = gap;
    FWorst = std::max(FWorst, gap);
    FLast = now;
    ++FReports;
    if (std::chrono::duration<double>(now - FStart).count() > FLimit) {
      Report("cut off");
      throw std::runtime_error("limit");
    }
  }
  const char *FName;
  double FLimit;
  TClock::time_point FStart = TClock::now(), FLast = FStart;
  double FFirst = 0, FWorst = 0, FMoved = -1;
  long FReports = 0;
};

} // namespace

int main(int argc, char **argv) {
  const std::size_t length = argc > 1 ? static_cast<std::size_t>(std::atoll(argv[1])) : 100000000;
  const double limit = argc > 2 ? std::atof(argv[2]) : 20;
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("quorvant-bench-calc-" + std::to_string(::getpid()) + ".txt"))
                               .string();
  {
    std::mt19937 random(1);
    std::string text(length, 'A');
    for (char &c : text)
      c = "ACGT"[random() & 3];
    std::ofstream(file, std::ios::binary) << text;
  }
  std::printf("analysis\tend\tfirst report s\tbar moves s\tlongest gap s\treports\n");
  TRecAnalysisTexts texts;
  {
    TGapProgress progress("complexity", limit);
    try {
      TComplexityAnalysis analysis;
      analysis.RunProgress = &progress;
      analysis.Run({file}, {}, TByteSet{}, progress, texts);
      progress.Report("done");
    } catch (const std::runtime_error &) {
    }
  }
  {
    TGapProgress progress("distance", limit);
    try {
      TAlgorithmicDistance distance;
      distance.Threads = 0;
      distance.RunProgress = &progress;
      distance.Compute({file}, {}, TByteSet{}, progress, texts);
      progress.Report("done");
    } catch (const std::runtime_error &) {
    }
  }
  {
    TGapProgress progress("surrogates", limit);
    try {
      TSurrogateStatistics statistics;
      statistics.RunProgress = &progress;
      statistics.Run({file}, TByteSet{}, 2, progress, progress);
      progress.Report("done");
    } catch (const std::runtime_error &) {
    }
  }
  std::filesystem::remove(file);
  return 0;
}
