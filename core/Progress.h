// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// How long work talks to whoever started it: status texts for the three
// status bar panels (0 "Module", 1 "Status", 2 "Task"), a position, log
// lines, and the question whether to go on. The defaults do nothing, so a
// caller overrides only what it shows. Work calls these from its own thread;
// an implementation that touches widgets must hand the call over.
class TProgress {
public:
  virtual ~TProgress() = default;
  virtual void Status(int panel, const std::string &text) {
    (void)panel;
    (void)text;
  }
  virtual void Position(std::int64_t done, std::int64_t total) {
    (void)done;
    (void)total;
  }
  virtual void Log(const std::string &line) { (void)line; }
  // Asked between work items; false stops the work after the current item.
  virtual bool KeepRunning() { return true; }
};
