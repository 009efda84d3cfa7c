#include "sys/off_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "aborted_wait.h"
#include "posted_actions.h"
#include "sys/event_loop.h"
#include "sys/wait_abort.h"
#include "wait_until.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

class OffThreadTest : public ::testing::Test {
 protected:
  void TearDown() override { InstallEventLoop({}); }
};

TEST_F(OffThreadTest, WithoutAPumpTheCallerWaitsAndSeesTheResult) {
  InstallEventLoop({});
  bool eventRan = false;
  QTimer::singleShot(0, [&] { eventRan = true; });
  std::thread::id workerId;
  std::vector<int> written;
  RunOffThread([&] {
    std::this_thread::sleep_for(50ms);
    workerId = std::this_thread::get_id();
    written.assign({1, 2, 3});
  });
  EXPECT_NE(workerId, std::this_thread::get_id());
  EXPECT_EQ(written, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(eventRan);
  QCoreApplication::processEvents();  // leaves nothing behind for the next test
}

// The work cannot finish before an event posted to the waiting thread has
// run, and once it finishes the wait ends without any further event.
TEST_F(OffThreadTest, QtPumpRunsEventsDuringTheWaitAndWakesWhenDone) {
  InstallEventLoop(PlatformEventLoop());
  std::promise<void> eventRan;
  QTimer::singleShot(0, [&] { eventRan.set_value(); });
  bool watchdogFired = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] { watchdogFired = true; });
  watchdog.start(4000);
  std::future_status status = std::future_status::timeout;
  RunOffThread([&] {
    status = eventRan.get_future().wait_for(5s);
    std::this_thread::sleep_for(100ms);  // the waiting thread is idle by now
  });
  EXPECT_EQ(status, std::future_status::ready);
  EXPECT_FALSE(watchdogFired) << "the finished work did not wake the waiting thread";
}

// The outer work ends while the inner work is still running, and still the
// inner call returns first: each worker waits for the other's event, the
// bounds only end a hang.
TEST_F(OffThreadTest, NestedCallsReturnInnermostFirst) {
  InstallEventLoop(PlatformEventLoop());
  std::atomic<bool> innerStarted{false}, outerDone{false};
  std::vector<const char*> returns;
  QTimer::singleShot(0, [&] {
    RunOffThread([&] {
      innerStarted = true;
      test::WaitUntil([&] { return outerDone.load(); }, 10000);
    });
    returns.push_back("inner");
  });
  RunOffThread([&] {
    test::WaitUntil([&] { return innerStarted.load(); }, 10000);
    outerDone = true;
  });
  returns.push_back("outer");
  EXPECT_TRUE(outerDone);
  EXPECT_EQ(returns, (std::vector<const char*>{"inner", "outer"}));
}

// An aborted wait returns at once, whatever the worker is blocked in, with
// a pump (the window's close handler aborts) or without one (any thread may);
// the worker, which owns what it uses, finishes later on its own. Once
// aborted, no work starts.
TEST_F(OffThreadTest, AbortedWaitLeavesTheWorkerBehind) {
  struct Case {
    const char* name;
    bool pumps;
  } cases[] = {{"Qt pump", true}, {"no pump", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallEventLoop(c.pumps ? PlatformEventLoop() : EventLoop{});
    // The worker's start is an event: posted to the pumping thread, or
    // awaited by a thread of the test's.
    std::promise<void> started;
    std::jthread aborter;
    if (!c.pumps)
      aborter = std::jthread([future = started.get_future()] {
        if (future.wait_for(10s) == std::future_status::ready) SetWaitsAborted(true);
      });
    test::PostedActions pumped;
    test::ExpectAbortedWaitLeavesTheWorkerBehind([&] {
      if (c.pumps)
        pumped.Post([] { SetWaitsAborted(true); });
      else
        started.set_value();
    });
  }
}

}  // namespace
}  // namespace velmora
