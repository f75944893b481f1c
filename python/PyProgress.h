// SPDX-License-Identifier: MIT
#pragma once

#include "core/Progress.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <thread>

// The progress of one long call, while the calling thread has given up the
// interpreter lock: on that thread it calls the user's progress(done, total)
// and looks for pending signals, so Ctrl+C stops the work through
// KeepRunning; the other threads only leave the position. Whatever the
// callback or a signal handler raised is thrown again by Rethrow once the
// work has returned.
class TPyProgress : public TProgress {
public:
  explicit TPyProgress(pybind11::object callback);
  ~TPyProgress() override;

  void Position(std::int64_t done, std::int64_t total) override;
  bool KeepRunning() override;

  // Throws what the callback or a signal handler raised, if anything.
  void Rethrow();

private:
  void poll();

  pybind11::object FCallback;
  std::thread::id FCaller;
  std::int64_t FDone = 0;
  std::int64_t FTotal = 0;
  std::int64_t FReported = -1;
  std::optional<pybind11::error_already_set> FError;
};
