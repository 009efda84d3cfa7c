#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "aborted_wait.h"
#include "action_window.h"
#include "sys/event_loop.h"
#include "sys/message_pump.h"
#include "sys/off_thread.h"
#include "sys/wait_abort.h"
#include "wait_until.h"

namespace velmora {
namespace {

// Everything waiting is dispatched in order; a quit request stays queued,
// whether it is the quit flag or a posted WM_QUIT, and so does what was
// posted behind a posted one.
TEST(Win32MessagePumpTest, DispatchesAllButAQuitRequest) {
  struct Case {
    const char* name;
    void (*quit)();
    WPARAM exitCode;
    std::string dispatched;
  } cases[] = {
      {"no quit request", [] {}, 0, "abc"},
      {"PostQuitMessage", [] { PostQuitMessage(3); }, 3, "abc"},
      {"posted WM_QUIT", [] { PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 4, 0); }, 4, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActionWindow window;
    std::string dispatched;
    window.Post([&] { dispatched += 'a'; });
    window.Post([&] { dispatched += 'b'; });
    c.quit();
    window.Post([&] { dispatched += 'c'; });
    DispatchPendingMessages();
    EXPECT_EQ(dispatched, c.dispatched);
    MSG msg;
    bool quitQueued = PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    EXPECT_EQ(quitQueued, c.exitCode != 0);
    if (quitQueued) {
      EXPECT_EQ(msg.wParam, c.exitCode);
    }
  }
}

// While a worker runs, the waiting thread dispatches what is posted to it, a
// call nested in a dispatched message returns first, and a quit request
// stays queued for the message loop.
TEST(Win32MessagePumpTest, OffThreadWaitDispatchesPostedMessages) {
  EventLoop pump = PlatformEventLoop();
  ASSERT_TRUE(pump.processUntil && pump.wake);
  InstallEventLoop(pump);
  ActionWindow window;
  std::string order;  // the waiting thread's only
  std::atomic<bool> ran{false};
  WPARAM action = window.Add([&] {
    order += "posted ";
    RunOffThread([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    order += "nested ";
    ran = true;
  });
  RunOffThread([&] {
    PostMessageW(window.handle(), kRunAction, action, 0);
    // The worker ends only once the posted message has run, or after 5 s.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ran && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  order += "done";
  EXPECT_TRUE(ran);
  EXPECT_EQ(order, "posted nested done");

  // A quit request posted during a wait is left for the message loop.
  RunOffThread([&] {
    PostThreadMessageW(GetWindowThreadProcessId(window.handle(), nullptr), WM_QUIT, 5, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
  InstallEventLoop({});
}

// Closing the window during a wait (its handler aborts the waits) ends the
// wait at once, whatever the worker is blocked in: the worker, which owns
// what it uses, finishes later on its own. Once aborted, no work starts.
TEST(Win32MessagePumpTest, AbortedWaitLeavesTheWorkerBehind) {
  InstallEventLoop(PlatformEventLoop());
  ActionWindow window;
  // The worker's start posts the abort to the waiting thread's window.
  test::ExpectAbortedWaitLeavesTheWorkerBehind([&] { window.Post([] { SetWaitsAborted(true); }); });
  InstallEventLoop({});
}

}  // namespace
}  // namespace velmora
