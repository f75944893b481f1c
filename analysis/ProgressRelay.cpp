// SPDX-License-Identifier: MIT
#include "analysis/ProgressRelay.h"

void TProgressRelay::Status(int panel, const std::string &text) {
  // Writers and Forward share the fields under this one mutex.
  std::lock_guard lock(FMutex);
  FStatus[panel] = text;
}

void TProgressRelay::Position(std::int64_t done, std::int64_t total) {
  std::lock_guard lock(FMutex);
  // The flag tells a newly reported position from the old numbers, which stay in FDone and FTotal
  // after forwarding.
  FPositionChanged = true;
  FDone = done;
  FTotal = total;
}

void TProgressRelay::Log(const std::string &line) {
  std::lock_guard lock(FMutex);
  FLog.push_back(line);
}

void TProgressRelay::Forward(TProgress &target) { Forward(target, target); }

void TProgressRelay::Forward(TProgress &target, TProgress &positions) {
  std::map<int, std::string> status;
  std::vector<std::string> log;
  bool positionChanged;
  std::int64_t done, total;
  {
    std::lock_guard lock(FMutex);
    // Swapping with empty containers takes the pending entries and clears them in one step, so
    // each is forwarded once and the worker is blocked only briefly.
    status.swap(FStatus);
    log.swap(FLog);
    positionChanged = FPositionChanged;
    FPositionChanged = false;
    done = FDone;
    total = FTotal;
  }
  // The target may process events: it is called without the lock held.
  for (const std::string &line : log)
    target.Log(line);
  for (const auto &[panel, text] : status)
    target.Status(panel, text);
  if (positionChanged)
    positions.Position(done, total);
}
