// SPDX-License-Identifier: MIT
#include "analysis/WorkingProgress.h"

#include "analysis/WorkingForm.h"
#include "workbench/Workbench.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace {

// Passes the reports of long work on to the windows and, through breathe, gives Qt a chance to
// process events in between. Step texts for panel 2 wait in FHeldStep until breathe shows the
// latest, while other texts, positions and log lines go out at once. KeepRunning forces a breathe
// first, so a Cancel click still in the queue counts in its answer.
void showStatus(int panel, const std::string &text) {
  if (TWorkbench *workbench = Workbench())
    workbench->StatusBar(panel, text);
}

int clampInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

TWorkingProgress::TWorkingProgress(TformWorking *window, int bar)
    : FWindow(window), FWatched(window != nullptr), FBar(bar) {
  FTimer.start();
}

void TWorkingProgress::Status(int panel, const std::string &text) {
  // The engine writes a step text at every step; repainting each one would
  // cost more than the step, so only the latest is shown at each interval.
  if (panel == 2 && !text.empty()) {
    FHeldStep = text;
    FStepHeld = true;
  } else {
    // An empty text clears the panel at once, so a step still held is dropped, or breathe would
    // bring it back.
    if (panel == 2)
      FStepHeld = false;
    showStatus(panel, text);
  }
  breathe(false);
}

void TWorkingProgress::Position(std::int64_t done, std::int64_t total) {
  if (FWindow) {
    QProgressBar *bar = FBar == 2 ? FWindow->ProgressBar2 : FWindow->ProgressBar1;
    bar->setRange(0, clampInt(total));
    bar->setValue(clampInt(std::min(done, total)));
  }
  breathe(false);
}

void TWorkingProgress::Log(const std::string &line) {
  if (FWindow)
    FWindow->AddLog(line);
}

bool TWorkingProgress::KeepRunning() {
  breathe(true);
  // Once the window is destroyed FWindow is null while FWatched stays true, so the work stops.
  return FWindow ? FWindow->KeepRunning : !FWatched;
}

void TWorkingProgress::breathe(bool force) {
  if (!force && FTimer.elapsed() < IntervalMs)
    return;
  if (FStepHeld) {
    showStatus(2, FHeldStep);
    FStepHeld = false;
  }
  QCoreApplication::processEvents();
  FTimer.restart();
}
