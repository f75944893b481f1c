// SPDX-License-Identifier: MIT
#include "PyProgress.h"

namespace py = pybind11;

TPyProgress::TPyProgress(py::object callback)
    : FCallback(std::move(callback)), FCaller(std::this_thread::get_id()) {}

TPyProgress::~TPyProgress() {
  // The objects are released with the lock held, whichever way the call ends.
  py::gil_scoped_acquire lock;
  FError.reset();
  FCallback = py::object();
}

void TPyProgress::Position(std::int64_t done, std::int64_t total) {
  // Calls from other threads are dropped here, so the position fields and the Python callback
  // belong to the constructing thread alone.
  if (std::this_thread::get_id() != FCaller)
    return;
  FDone = done;
  FTotal = total;
  poll();
}

bool TPyProgress::KeepRunning() {
  if (std::this_thread::get_id() == FCaller)
    poll();
  return !FError;
}

void TPyProgress::poll() {
  if (FError)
    return;
  py::gil_scoped_acquire lock;
  try {
    if (PyErr_CheckSignals() != 0)
      throw py::error_already_set();
    // FReported starts at -1, so a first position of 0 is passed on, while later polls at the same
    // count, such as those from KeepRunning, only look for signals.
    if (!FCallback.is_none() && FDone != FReported) {
      FReported = FDone;
      FCallback(FDone, FTotal);
    }
  } catch (py::error_already_set &error) {
    FError.emplace(std::move(error));
  }
}

void TPyProgress::Rethrow() {
  if (FError) {
    // Emptied before the throw, so a second call throws nothing.
    py::error_already_set error = std::move(*FError);
    FError.reset();
    throw error;
  }
}
