// SPDX-License-Identifier: MIT
// The pool of worker threads the distance and surrogate runs share.

#include "analysis/RunPool.h"

#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Checks what a caller of the pool may rely on: Prepare and Finished run on the thread that called
// Run, Work runs on the workers, and Run reports a stop as false and passes on exceptions from
// either side. The parameterised test takes its thread and item counts from TPoolCase; the others
// cover stopping, failures and messages raised through UI() on a worker. Counters that workers
// change are atomic, while those changed in the caller's hooks are plain.
struct TPoolCase {
  int Threads;
  std::size_t Count;
};

class RunPool : public ::testing::TestWithParam<TPoolCase> {};

TEST_P(RunPool, EveryItemPreparedInOrderWorkedAndFinishedOnce) {
  const TPoolCase test = GetParam();
  TRunPool pool(test.Threads);
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::size_t> prepared;
  // Atomics can be neither copied nor moved, so the vector gets its full size at once and must not
  // grow.
  std::vector<std::atomic<int>> worked(test.Count);
  std::vector<int> finished(test.Count, 0);
  std::atomic<bool> badWorker{false}, workOnCaller{false};
  bool hookOffCaller = false;
  TRunPool::THooks hooks;
  hooks.Prepare = [&](std::size_t item) {
    hookOffCaller |= std::this_thread::get_id() != caller;
    prepared.push_back(item);
  };
  hooks.Work = [&](std::size_t item, int worker) {
    // The bound is pool.Threads() and not test.Threads, because the case of 0 threads would
    // otherwise leave no valid worker number.
    if (worker < 0 || worker >= pool.Threads())
      badWorker = true;
    if (std::this_thread::get_id() == caller)
      workOnCaller = true;
    ++worked[item];
  };
  hooks.Finished = [&](std::size_t item) {
    hookOffCaller |= std::this_thread::get_id() != caller;
    ++finished[item];
    return true;
  };
  EXPECT_TRUE(pool.Run(test.Count, hooks));
  std::vector<std::size_t> order(test.Count);
  for (std::size_t i = 0; i < test.Count; ++i)
    order[i] = i;
  EXPECT_EQ(prepared, order);
  for (std::size_t i = 0; i < test.Count; ++i) {
    EXPECT_EQ(worked[i], 1) << i;
    EXPECT_EQ(finished[i], 1) << i;
  }
  EXPECT_FALSE(badWorker);
  EXPECT_FALSE(workOnCaller);
  EXPECT_FALSE(hookOffCaller);
}

// The sizes cover no items at all, more threads than items, many items per thread, and 0 threads,
// where the pool settles the number itself.
INSTANTIATE_TEST_SUITE_P(Sizes, RunPool,
                         ::testing::Values(TPoolCase{1, 0}, TPoolCase{1, 7}, TPoolCase{3, 1},
                                           TPoolCase{4, 500}, TPoolCase{0, 64}));

TEST(RunPoolStop, StopsAfterTheItemsUnderWayAndRethrowsFailures) {
  TRunPool pool(4);
  std::atomic<int> worked{0};
  int finished = 0;
  std::size_t prepared = 0;
  TRunPool::THooks hooks;
  hooks.Prepare = [&](std::size_t) { ++prepared; };
  hooks.Work = [&](std::size_t, int) {
    // The pause keeps the workers slow, so that the stop arrives long before 1000 items could be
    // done.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ++worked;
  };
  // The third call returns false, which asks the pool to start nothing more; items already under
  // way still come through here and raise the count above 3.
  hooks.Finished = [&](std::size_t) { return ++finished < 3; };
  EXPECT_FALSE(pool.Run(1000, hooks));
  // Every item that started was finished and reported; few started at all.
  EXPECT_EQ(finished, worked.load());
  EXPECT_LT(worked.load(), 20);
  // An item may be prepared and then never worked on when the stop comes in between, hence no
  // equality here.
  EXPECT_GE(prepared, static_cast<std::size_t>(worked.load()));

  // A message raised on a worker reaches the interface on the calling
  // thread, which is the program's interface again afterwards.
  {
    // Two interfaces exist at once: the later one, where, is the current one and must get the
    // message, while ui stays empty.
    TScriptedUserInterface ui;
    std::thread::id shownOn;
    struct TWhere : TScriptedUserInterface {
      std::thread::id *Where;
      void ShowMessage(const std::string &text) override {
        *Where = std::this_thread::get_id();
        TScriptedUserInterface::ShowMessage(text);
      }
    } where;
    where.Where = &shownOn;
    TRunPool::THooks raise;
    raise.Work = [](std::size_t item, int) { UI().ShowMessage("too long " + std::to_string(item)); };
    raise.Finished = [](std::size_t) { return true; };
    ASSERT_TRUE(TRunPool(2).Run(1, raise));
    EXPECT_EQ(where.Messages(), std::vector<std::string>{"too long 0"});
    EXPECT_EQ(shownOn, std::this_thread::get_id());
    EXPECT_EQ(&UI(), &where);
    EXPECT_TRUE(ui.Messages().empty());
  }

  // Prepare is optional. The pool that was stopped above is used again, so a stop or an exception
  // must leave it ready for another Run.
  hooks.Prepare = nullptr;
  hooks.Work = [&](std::size_t item, int) {
    if (item == 5)
      throw std::runtime_error("engine failed");
  };
  hooks.Finished = [](std::size_t) { return true; };
  EXPECT_THROW(pool.Run(50, hooks), std::runtime_error);

  // A hook of the calling thread that throws ends the workers first.
  hooks.Work = [](std::size_t, int) {};
  hooks.Prepare = [](std::size_t item) {
    if (item == 9)
      throw std::bad_alloc();
  };
  EXPECT_THROW(pool.Run(50, hooks), std::bad_alloc);
}

// Pools run from two threads at once (as two Python threads may run two
// distances), the first started ending first: each delivers its workers'
// messages on its own calling thread, and the program's interface stays.
TEST(RunPoolStop, PoolsOnTwoThreadsKeepTheirOwnMessages) {
  struct TRecorder : TScriptedUserInterface {
    std::mutex Mutex;
    std::vector<std::pair<std::string, std::thread::id>> Shown;
    void ShowMessage(const std::string &text) override {
      std::lock_guard lock(Mutex);
      Shown.emplace_back(text, std::this_thread::get_id());
    }
  } recorder;
  // The latches force the overlap: the first message waits until the second pool works, and the
  // second waits until the first pool has ended. Pools that ran one after the other would hang
  // here.
  std::latch secondStarted(1), firstEnded(1);
  std::thread::id firstCaller, secondCaller;
  auto pool = [](std::function<void()> work) {
    TRunPool::THooks hooks;
    hooks.Work = [&](std::size_t, int) { work(); };
    hooks.Finished = [](std::size_t) { return true; };
    TRunPool(1).Run(1, hooks);
  };
  std::thread first([&] {
    firstCaller = std::this_thread::get_id();
    pool([&] {
      secondStarted.wait();
      UI().ShowMessage("first");
    });
    firstEnded.count_down();
  });
  std::thread second([&] {
    secondCaller = std::this_thread::get_id();
    pool([&] {
      secondStarted.count_down();
      firstEnded.wait();
      UI().ShowMessage("second");
    });
  });
  first.join();
  second.join();
  EXPECT_EQ(&UI(), &recorder);
  using TShown = std::vector<std::pair<std::string, std::thread::id>>;
  // Both threads are joined by now, so Shown and the two ids can be read without the lock, and the
  // latches make the order of the messages certain.
  EXPECT_EQ(recorder.Shown, (TShown{{"first", firstCaller}, {"second", secondCaller}}));
}

} // namespace
