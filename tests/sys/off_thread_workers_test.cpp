// How RunOffThread shares its workers, on both platforms, without a pump.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "sys/event_loop.h"
#include "sys/off_thread.h"
#include "sys/wait_abort.h"
#include "wait_until.h"

namespace velmora {
namespace {

// Calls run by the calling worker thread so far.
thread_local int callsOnThisThread = 0;

TEST(OffThreadWorkersTest, ACallAfterAnotherReusesAParkedWorker) {
  InstallEventLoop({});
  int calls[2] = {0, 0};
  for (int& count : calls) RunOffThread([&count] { count = ++callsOnThisThread; });
  EXPECT_EQ(callsOnThisThread, 0) << "the work ran on the calling thread";
  EXPECT_GE(calls[1], 2) << "the second call had a thread of its own";
}

// Calls from many threads at once each get a worker at once, more than are
// ever parked: each work waits for all of them to be running.
TEST(OffThreadWorkersTest, SimultaneousCallsAllRunAtOnce) {
  InstallEventLoop({});
  constexpr int kCalls = 8;
  std::atomic<int> running{0};
  std::atomic<int> sawAllRunning{0};
  std::vector<std::thread> callers;
  for (int i = 0; i < kCalls; ++i)
    callers.emplace_back([&] {
      RunOffThread([&] {
        ++running;
        if (test::WaitUntil([&] { return running.load() == kCalls; }, 10000)) ++sawAllRunning;
      });
    });
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(running.load(), kCalls);
  EXPECT_EQ(sawAllRunning.load(), kCalls);
}

// A worker left behind by an aborted wait is still blocked: the next call
// runs on another worker, at once, while the first one is still stuck.
TEST(OffThreadWorkersTest, AWorkerLeftBehindGetsNoNewWork) {
  InstallEventLoop({});
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  auto stuckThread = std::make_shared<std::thread::id>();
  // Aborted once the work has started: no work starts after an abort.
  auto started = std::make_shared<std::promise<void>>();
  std::thread aborter([future = started->get_future()] {
    if (future.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
      SetWaitsAborted(true);
  });
  EXPECT_FALSE(RunOffThreadUntilAborted([release, ended, stuckThread, started] {
    *stuckThread = std::this_thread::get_id();
    started->set_value();
    test::WaitUntil([&] { return release->load(); }, 10000);
    *ended = true;
  }));
  aborter.join();
  SetWaitsAborted(false);

  std::thread::id nextThread;
  bool stuckHadEnded = true;
  EXPECT_TRUE(RunOffThreadUntilAborted([&] {
    nextThread = std::this_thread::get_id();
    stuckHadEnded = ended->load();
  }));
  EXPECT_FALSE(stuckHadEnded) << "the call waited behind the stuck worker";
  *release = true;
  ASSERT_TRUE(test::WaitUntil([&] { return ended->load(); }, 5000));
  EXPECT_NE(nextThread, *stuckThread);
}

}  // namespace
}  // namespace velmora
