// SPDX-License-Identifier: MIT
#pragma once

#include <QAction>
#include <QPointer>

#include <vector>

// Held while an analysis or batch transformation runs: the Calc entries and
// the transformation entries of the main window's Edit menu are disabled
// until it is released, so no second command can start while the first one
// lets the toolkit process events. A command that finds the lock taken does
// not start.
//
//   TCommandLock lock;
//   if (!lock.Acquired()) return;
class TCommandLock {
public:
  TCommandLock();
  ~TCommandLock();
  TCommandLock(const TCommandLock &) = delete;
  TCommandLock &operator=(const TCommandLock &) = delete;

  // False when another command holds the lock; this one then changes nothing.
  bool Acquired() const { return FAcquired; }
  // Whether some command holds the lock now.
  static bool Busy();

private:
  struct TRecAction {
    QPointer<QAction> Action;
    bool Enabled;
  };
  std::vector<TRecAction> FActions;
  bool FAcquired = false;
};
