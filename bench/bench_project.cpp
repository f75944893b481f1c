// SPDX-License-Identifier: MIT
// Opening, saving and listing a large project in the project window, shown
// offscreen: N sequences in 20 groups, files that exist. Prints the seconds
// of each step for N and N/10 and the ratio (about 10 when the cost grows
// linearly with the project, 100 when it grows with its square).

#include "app/MainForm.h"
#include "project/ProjectForm.h"

#include <QApplication>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

double seconds(TClock::time_point from, TClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

struct TRecTimes {
  double Open = 0;
  double Save = 0;
  double List = 0;
};

// The temporary stream closes at the end of the statement, so the bytes are handed to the system
// before the next step opens the file.
void writeFile(const std::filesystem::path &name, const std::string &bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Deletes `folder` with all its contents both before and after the run, so the caller must pass a
// folder used for nothing else.
TRecTimes run(const std::filesystem::path &folder, int sequences) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const int groups = 20;
  std::string tree;
  for (int g = 0; g < groups; ++g) {
    tree += "Group " + std::to_string(g) + "\r\n";
    // Integer division: 20000 sequences give 1000 files per group, 2010 give 100, and fewer than
    // 20 leave every group empty.
    for (int i = 0; i < sequences / groups; ++i) {
      const std::string name = "s" + std::to_string(g) + "_" + std::to_string(i) + ".txt";
      writeFile(folder / name, "ACGT");
      // Depth is the number of leading tabs: group at none, sequence name at one, its full path at
      // two.
      tree += "\t" + name + "\r\n\t\t" + (folder / name).string() + "\r\n";
    }
  }
  const std::string project = (folder / "big.qvp").string();
  writeFile(project, "");
  writeFile(project + "_tv", tree);

  TRecTimes times;
  // The clock starts only after all input files are written, so making them doesn't count towards
  // opening.
  TClock::time_point start = TClock::now();
  if (!formProject->OpenProject(project)) {
    std::fprintf(stderr, "open failed\n");
    std::exit(1);
  }
  TClock::time_point opened = TClock::now();
  if (!formProject->SaveProject(project)) {
    std::fprintf(stderr, "save failed\n");
    std::exit(1);
  }
  TClock::time_point saved = TClock::now();
  QTreeWidget *treeView = formProject->TreeViewObjects;
  // Starts at the second group, so the list time covers 19 changes of the current item. Slots
  // connected directly to the tree's signals run inside setCurrentItem and are therefore timed.
  for (int g = 1; g < groups; ++g)
    treeView->setCurrentItem(treeView->topLevelItem(g));
  TClock::time_point listed = TClock::now();
  times.Open = seconds(start, opened);
  times.Save = seconds(opened, saved);
  times.List = seconds(saved, listed);
  std::filesystem::remove_all(folder);
  return times;
}

} // namespace

int main(int argc, char **argv) {
  // Must come before QApplication, which picks its platform when constructed; a platform already
  // set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int sequences = argc > 1 ? std::atoi(argv[1]) : 20000;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quorvant-bench-project-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  TFormMain main;
  // run() reaches the project window through formProject, so the window has to exist before the
  // first run.
  new TformProject(&main);
  main.show();

  const TRecTimes small = run(folder / "small", sequences / 10);
  const TRecTimes large = run(folder / "large", sequences);
  std::printf("step\tsequences\tseconds\tsequences/10\tseconds\tratio\n");
  auto row = [&](const char *step, double a, double b) {
    // `a` is the small run and `b` the large one: 0.020 s and 0.200 s print a ratio of 10.0. A
    // zero `a` prints 0.0 instead of dividing.
    std::printf("%s\t%d\t%.3f\t%d\t%.3f\t%.1f\n", step, sequences, b, sequences / 10, a, a > 0 ? b / a : 0.0);
  };
  row("open", small.Open, large.Open);
  row("save", small.Save, large.Save);
  row("list every group", small.List, large.List);
  // Leaves the folder before deleting it, so the process doesn't keep a working directory that no
  // longer exists.
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(folder);
  return 0;
}
