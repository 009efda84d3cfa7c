#pragma once
// What an aborted off-thread wait does, whatever pumps the waiting thread:
// it returns at once, whatever the worker is blocked in; the worker, which
// owns what it uses, finishes later on its own; once aborted, no work
// starts; and once the abort is lifted, work runs again.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "sys/off_thread.h"
#include "sys/wait_abort.h"
#include "wait_until.h"

namespace velmora::test {

// workerStarted runs on the worker once its work has begun and arranges for
// SetWaitsAborted(true) to be called from elsewhere (the waiting thread's
// pump, or a thread of the test's), as the window's close would.
inline void ExpectAbortedWaitLeavesTheWorkerBehind(const std::function<void()>& workerStarted) {
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  auto start = std::chrono::steady_clock::now();
  bool finished = RunOffThreadUntilAborted([release, ended, workerStarted] {
    workerStarted();
    WaitUntil([&] { return release->load(); }, 10000);
    *ended = true;
  });
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(finished);
  EXPECT_LT(waited, std::chrono::seconds(2));
  EXPECT_FALSE(*ended);
  bool ran = false;
  EXPECT_FALSE(RunOffThreadUntilAborted([&ran] { ran = true; }));
  EXPECT_FALSE(ran);
  *release = true;
  EXPECT_TRUE(WaitUntil([&] { return ended->load(); }, 5000));

  SetWaitsAborted(false);
  int written = 0;
  EXPECT_TRUE(RunOffThreadUntilAborted([&written] { written = 7; }));
  EXPECT_EQ(written, 7);
}

}  // namespace velmora::test
