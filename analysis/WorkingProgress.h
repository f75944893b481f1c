// SPDX-License-Identifier: MIT
#pragma once

#include "core/Progress.h"

#include <QElapsedTimer>
#include <QPointer>

#include <cstdint>
#include <string>

class TformWorking;

// Long work on the user-interface thread talks to the windows through this:
// status texts go to the main window's status bar, positions to a progress
// bar of the progress window (1 global, 2 partial), log lines to its memo,
// and KeepRunning to its Cancel button. Pending events are processed at
// most every IntervalMs while the work reports, so the windows stay
// responsive and Cancel clickable during one long engine run, and at every
// KeepRunning, so a cancel is seen between work items.
class TWorkingProgress : public TProgress {
public:
  // `window` may be null: then only the status bar is served and the work
  // always goes on.
  explicit TWorkingProgress(TformWorking *window, int bar = 1);

  void Status(int panel, const std::string &text) override;
  void Position(std::int64_t done, std::int64_t total) override;
  void Log(const std::string &line) override;
  bool KeepRunning() override;

  static constexpr int IntervalMs = 20;

private:
  // Processes pending events when the interval has passed (or `force`);
  // shows the step text held back meanwhile.
  void breathe(bool force);

  QPointer<TformWorking> FWindow; // gone if the program closes meanwhile
  bool FWatched;                  // a window was given: its closing stops the work
  int FBar;
  QElapsedTimer FTimer;
  std::string FHeldStep; // the latest step text not yet shown
  bool FStepHeld = false;
};
