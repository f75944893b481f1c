// SPDX-License-Identifier: MIT
// The matrix window on random square PHYLIP matrices of 1,000, 3,000 and
// 5,000 taxa (or the sizes given as arguments; --text writes them in the
// window's own text format instead), opened as Matrix > Open from Text File
// opens them, in the main window offscreen. Each opening runs
// in a child process of its own (this program again, with --child), which
// prints the seconds until the window is shown and idle, its peak resident
// size (VmHWM) and the longest time the GUI thread did not answer. Printed beside the goal: 5,000 taxa in at
// most 10 s and at most 1.5 GB. There is no peer program for a window.

#include "app/MainForm.h"
#include "core/UserInterface.h"
#include "matrix/MatrixForm.h"
#include "RandomPoints.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Distances between random points in five dimensions, six decimals, square:
// PHYLIP, or the window's own text (titles, TAB, CR LF).
void writeMatrix(const std::string &file, int n, bool text) {
  const TRandomPoints points(n);
  FILE *out = std::fopen(file.c_str(), "w");
  if (text) {
    for (int i = 0; i < n; ++i)
      std::fprintf(out, "\tt%d", i);
    std::fputs("\r\n", out);
  } else {
    std::fprintf(out, "%d\n", n);
  }
  for (int j = 0; j < n; ++j) {
    std::fprintf(out, text ? "t%d" : "t%-9d", j);
    for (int i = 0; i < n; ++i) {
      std::fprintf(out, text ? "\t%.6f" : " %.6f", points.Distance(i, j));
    }
    std::fputs(text ? "\r\n" : "\n", out);
  }
  std::fclose(out);
}

long peakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::atol(line.c_str() + 6);
  return 0;
}

// Answers the open dialog with the file and the PHYLIP filter; any message
// goes to standard error.
class TBenchUserInterface : public TConsoleUserInterface {
public:
  explicit TBenchUserInterface(std::string file) : FFile(std::move(file)) {}
  TFileDialogResult OpenFiles(const TFileDialogOptions &) override {
    const bool text = FFile.size() > 4 && FFile.compare(FFile.size() - 4, 4, ".txt") == 0;
    return {{FFile}, text ? "Text files (*.txt *.TXT)" : TformMatrix::PhylipFilter};
  }

private:
  std::string FFile;
};

// Every event posted so far handled, paints included.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

int child(int argc, char **argv, const std::string &file, const std::string &result) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchUserInterface ui(file);
  SetUI(&ui);
  TFormMain main;
  main.resize(1000, 700);
  main.show();
  settle();
  // A timer on the GUI thread: the longest gap between its ticks is the
  // longest time the program did not answer.
  using TClock = std::chrono::steady_clock;
  TClock::time_point last = TClock::now();
  double longestBlock = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const TClock::time_point now = TClock::now();
    longestBlock = std::max(longestBlock, std::chrono::duration<double>(now - last).count());
    last = now;
  });
  tick.start(5);
  const TClock::time_point start = TClock::now();
  last = start;
  main.OpenfromTextFile1Click();
  settle();
  const TClock::time_point end = TClock::now();
  longestBlock = std::max(longestBlock, std::chrono::duration<double>(end - last).count());
  const double seconds = std::chrono::duration<double>(end - start).count();
  std::ofstream(result) << seconds << ' ' << peakKb() << ' ' << longestBlock << '\n';
  SetUI(nullptr);
  return 0;
}

struct TFigures {
  bool Ok = false;
  double Seconds = 0;
  long PeakKb = 0;
  double Blocked = 0; // the longest stretch the GUI thread did not answer
};

TFigures open(const std::string &self, const std::string &file, const std::string &result) {
  TFigures figures;
  fs::remove(result);
  const pid_t pid = fork();
  if (pid == 0) {
    execl(self.c_str(), self.c_str(), "--child", file.c_str(), result.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(result);
  figures.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
               (in >> figures.Seconds >> figures.PeakKb >> figures.Blocked);
  return figures;
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
    return child(argc, argv, argv[2], argv[3]);
  std::vector<int> sizes;
  bool text = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--text") == 0)
      text = true;
    else
      sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty())
    sizes = {1000, 3000, 5000};
  const std::string self = fs::canonical("/proc/self/exe").string();
  const fs::path folder = fs::temp_directory_path() / ("bench_matrix_window." + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string result = (folder / "result").string();

  // The window on 2 taxa: the program, Qt and the main window.
  const std::string extension = text ? ".txt" : ".phy";
  const std::string tiny = (folder / ("random2" + extension)).string();
  writeMatrix(tiny, 2, text);
  const TFigures base = open(self, tiny, result);
  std::printf("the main window with a 2-taxon matrix open peaks at %.1f MB\n\n", base.PeakKb * 1024 / 1e6);
  std::printf("%6s %10s %12s %10s %12s %12s %14s\n", "taxa", "file MB", "cells", "open s", "peak MB",
              "bytes/cell", "GUI blocked s");
  TFigures largest;
  int largestN = 0;
  for (int n : sizes) {
    const std::string file = (folder / ("random" + std::to_string(n) + extension)).string();
    writeMatrix(file, n, text);
    const double cells = (n + 1.0) * (n + 1.0);
    const TFigures f = open(self, file, result);
    std::printf("%6d %10.1f %12.0f %10.2f %12.1f %12.1f %14.2f%s\n", n, fs::file_size(file) / 1e6, cells,
                f.Seconds, f.PeakKb * 1024 / 1e6, f.PeakKb * 1024.0 / cells, f.Blocked,
                f.Ok ? "" : "  (the run failed)");
    std::fflush(stdout);
    fs::remove(file);
    if (n >= largestN) {
      largestN = n;
      largest = f;
    }
  }
  if (largestN > 0)
    std::printf("\nGoal on 5,000 taxa: at most 10 s and at most 1.5 GB (1500 MB); on %d taxa: %.2f s, "
                "%.0f MB, %s\n",
                largestN, largest.Seconds, largest.PeakKb * 1024 / 1e6,
                largest.Ok && largest.Seconds <= 10 && largest.PeakKb * 1024.0 <= 1.5e9 ? "met" : "NOT met");
  fs::remove_all(folder);
  return 0;
}
