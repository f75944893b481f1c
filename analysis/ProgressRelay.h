// SPDX-License-Identifier: MIT
#pragma once

#include "core/Progress.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The progress of work on a worker thread, held until the thread that
// started the work forwards it to its own progress: the latest text of each
// status panel and the latest position (older ones would only be repainted
// over), and every log line in order.
class TProgressRelay : public TProgress {
public:
  void Status(int panel, const std::string &text) override;
  void Position(std::int64_t done, std::int64_t total) override;
  void Log(const std::string &line) override;

  // On the starting thread: hands what came since the last call to `target`,
  // the position to `positions` (such as the bar of the current item, when
  // the target's bar counts the items).
  void Forward(TProgress &target);
  void Forward(TProgress &target, TProgress &positions);

private:
  std::mutex FMutex;
  std::map<int, std::string> FStatus;
  bool FPositionChanged = false;
  std::int64_t FDone = 0;
  std::int64_t FTotal = 0;
  std::vector<std::string> FLog;
};
