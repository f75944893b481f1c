// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>

// Runs independent work items on worker threads while the calling thread
// stays in charge: it prepares the items in order (so that, for instance,
// random texts are drawn exactly as a sequential run draws them), learns of
// every finished item and decides there whether to go on, and is called
// regularly while it waits (to keep windows responsive). At most a few items
// per worker are prepared ahead, so memory stays bounded however many items
// there are.
class TRunPool {
public:
  // `threads` workers; 0 or less means one per core.
  explicit TRunPool(int threads = 0);

  int Threads() const { return FThreads; }
  // The number of cores, at least 1.
  static int DefaultThreads();

  struct THooks {
    // On the calling thread, in item order, before the item is handed out.
    std::function<void(std::size_t item)> Prepare;
    // On a worker thread; `worker` (0 to Threads() - 1) names the worker, so
    // that each keeps its own engine object.
    std::function<void(std::size_t item, int worker)> Work;
    // On the calling thread, once per item after its work returned, in the
    // order the items finish. False hands out no more items; it is still
    // called for the items under way.
    std::function<bool(std::size_t item)> Finished;
    // On the calling thread every PollMs while no item finishes.
    std::function<void()> Idle;
  };

  // Runs items 0 to count - 1. False when Finished said stop; the items
  // under way are finished first (and reported), the rest never start.
  // Messages that Work raises through UI() are shown on the calling thread.
  // An exception thrown by Work is rethrown here after the workers stopped.
  bool Run(std::size_t count, const THooks &hooks);

  static constexpr int PollMs = 20;

private:
  int FThreads;
};
