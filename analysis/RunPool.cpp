// SPDX-License-Identifier: MIT
#include "analysis/RunPool.h"

#include "analysis/WorkerMessages.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

TRunPool::TRunPool(int threads) : FThreads(threads > 0 ? threads : DefaultThreads()) {}

int TRunPool::DefaultThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

bool TRunPool::Run(std::size_t count, const THooks &hooks) {
  if (count == 0)
    return true;
  const int workers = static_cast<int>(std::min<std::size_t>(FThreads, count));
  // Items prepared ahead of the workers: enough that none waits for the
  // calling thread, few enough that prepared inputs do not pile up.
  const std::size_t ahead = 2 * static_cast<std::size_t>(workers);

  std::mutex mutex;
  std::condition_variable ready;    // a prepared item or the end, for workers
  std::condition_variable finished; // a finished item, for the calling thread
  std::deque<std::size_t> queue, done;
  bool closing = false;
  std::exception_ptr failure;
  // The workers' interface; it outlives them.
  TWorkerMessages messages;

  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (int w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      SetThreadUI(&messages);
      for (;;) {
        std::size_t item;
        {
          std::unique_lock lock(mutex);
          ready.wait(lock, [&] { return closing || !queue.empty(); });
          if (queue.empty())
            return;
          item = queue.front();
          queue.pop_front();
        }
        std::exception_ptr error;
        try {
          hooks.Work(item, w);
        } catch (...) {
          error = std::current_exception();
        }
        std::lock_guard lock(mutex);
        if (error && !failure)
          failure = error;
        done.push_back(item);
        finished.notify_one();
      }
    });

  std::size_t next = 0, outstanding = 0;
  bool going = true;
  auto feed = [&] {
    while (going && next < count && outstanding < ahead) {
      if (hooks.Prepare)
        hooks.Prepare(next);
      std::lock_guard lock(mutex);
      queue.push_back(next++);
      ++outstanding;
      ready.notify_one();
    }
  };
  auto stopFeeding = [&] {
    going = false;
    std::lock_guard lock(mutex);
    outstanding -= queue.size();
    queue.clear();
  };

  // The workers end and are joined however the calling thread leaves, also
  // when a hook of its own throws.
  auto endWorkers = [&] {
    {
      std::lock_guard lock(mutex);
      queue.clear();
      closing = true;
    }
    ready.notify_all();
    for (std::thread &t : threads)
      t.join();
  };
  try {
    feed();
    while (outstanding > 0) {
      std::vector<std::size_t> finishedNow;
      bool failed = false;
      {
        std::unique_lock lock(mutex);
        finished.wait_for(lock, std::chrono::milliseconds(PollMs), [&] { return !done.empty(); });
        finishedNow.assign(done.begin(), done.end());
        done.clear();
        failed = failure != nullptr;
      }
      outstanding -= finishedNow.size();
      messages.Deliver();
      if (failed && going)
        stopFeeding();
      for (std::size_t item : finishedNow)
        if (hooks.Finished && !hooks.Finished(item) && going)
          stopFeeding();
      if (finishedNow.empty() && hooks.Idle)
        hooks.Idle();
      feed();
    }
  } catch (...) {
    endWorkers();
    throw;
  }
  endWorkers();
  if (failure)
    std::rethrow_exception(failure);
  return going;
}
