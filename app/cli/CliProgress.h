// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CliArgs.h"
#include "core/Progress.h"

#include <chrono>
#include <mutex>
#include <string>

// The progress line of a long run on standard error: the current file or
// run, a percentage and an estimate of the time left, rewritten in place.
// It shows only when standard error is a terminal and the run has taken
// more than about a second, unless --progress forces it (from the start) or
// --quiet silences it. Work may report from several threads.
class TCliProgress : public TProgress {
public:
  TCliProgress(std::string command, const TCliArgs &options);
  ~TCliProgress() override;

  // Work item `index` of `count` begins: `name` is shown and the positions
  // the work reports count within this item.
  void Item(const std::string &name, std::int64_t index, std::int64_t count);
  void Position(std::int64_t done, std::int64_t total) override;
  void Log(const std::string &line) override;
  // Clears the line, so that what follows starts on a clean line.
  void Finish();

  // Clears the line of the progress that runs now, if any, before a message.
  static void ClearActive();

  static void Declare(TCliArgs &options);
  // The help lines of --progress and --quiet, their texts from `column` on.
  static std::string Help(std::size_t column = 22);

private:
  void show(std::unique_lock<std::mutex> &lock);

  std::mutex FMutex;
  std::string FCommand, FName;
  bool FEnabled = false, FForced = false, FShown = false;
  std::int64_t FIndex = 0, FCount = 1;
  double FFraction = 0; // of the whole run
  std::size_t FWidth = 0;
  std::chrono::steady_clock::time_point FStart, FLast;
};
