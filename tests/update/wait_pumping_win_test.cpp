#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "action_window.h"
#include "sys/wait_abort.h"
#include "update/wait_pumping.h"
#include "wait_until.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

using test::MsSince;

// A window closed during the pause (its handler aborts the waits) ends the
// pause at once, and later pauses do not wait while the flag stays.
TEST(WaitPumpingWin32Test, AbortedWaitsEndThePause) {
  ActionWindow window;
  ASSERT_TRUE(window.handle());
  window.RunAfter(100, [] { SetWaitsAborted(true); });
  auto start = Clock::now();
  EXPECT_TRUE(WaitPumping(10000));
  EXPECT_LT(MsSince(start), 2000);
  start = Clock::now();
  EXPECT_TRUE(WaitPumping(10000));
  EXPECT_LT(MsSince(start), 1000);
  SetWaitsAborted(false);
}

// Every kind of window input that arrives during the pause is handled in it.
TEST(WaitPumpingWin32Test, HandlesMessagesWhileItWaits) {
  struct Case {
    const char* source;
    void (*deliver)(ActionWindow& window, WPARAM action, std::thread& sender);
  } cases[] = {
      {"posted before the pause",
       [](ActionWindow& w, WPARAM a, std::thread&) { PostMessageW(w.handle(), kRunAction, a, 0); }},
      {"a window timer",
       [](ActionWindow& w, WPARAM a, std::thread&) { SetTimer(w.handle(), a + 1, 100, nullptr); }},
      {"posted by another thread",
       [](ActionWindow& w, WPARAM a, std::thread& sender) {
         sender = std::thread([h = w.handle(), a] {
           Sleep(100);
           PostMessageW(h, kRunAction, a, 0);
         });
       }},
      {"sent by another thread",
       [](ActionWindow& w, WPARAM a, std::thread& sender) {
         sender = std::thread([h = w.handle(), a] {
           Sleep(100);
           DWORD_PTR result = 0;
           SendMessageTimeoutW(h, kRunAction, a, 0, SMTO_NORMAL, 5000, &result);
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    ActionWindow window;
    bool pausing = true;
    int ranInside = 0;
    std::thread sender;
    c.deliver(window, window.Add([&] { ranInside += pausing; }), sender);
    Clock::time_point start = Clock::now();
    WaitPumping(400);
    pausing = false;
    long long pausedMs = MsSince(start);
    if (sender.joinable()) sender.join();
    EXPECT_EQ(ranInside, 1);
    EXPECT_GE(pausedMs, 400);
  }
}

// The pause neither takes the quit request nor ends early for it, and does
// not spin while it stays queued.
TEST(WaitPumpingWin32Test, LeavesAQuitRequestForTheMessageLoop) {
  struct Case {
    const char* name;
    void (*request)();
    WPARAM exitCode;
  } cases[] = {
      {"PostQuitMessage", [] { PostQuitMessage(3); }, 3},
      {"posted WM_QUIT", [] { PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 4, 0); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActionWindow window;
    window.RunAfter(50, c.request);
    FILETIME created, exited, kernelBefore, userBefore, kernelAfter, userAfter;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernelBefore, &userBefore);
    Clock::time_point start = Clock::now();
    WaitPumping(600);
    long long pausedMs = MsSince(start);
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernelAfter, &userAfter);
    EXPECT_GE(pausedMs, 600);
    MSG msg{};
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, c.exitCode);
    auto ticks = [](FILETIME t) {
      return ULARGE_INTEGER{{t.dwLowDateTime, t.dwHighDateTime}}.QuadPart;
    };
    long long busyMs = static_cast<long long>(ticks(kernelAfter) - ticks(kernelBefore) +
                                              ticks(userAfter) - ticks(userBefore)) /
                       10000;
    // A pause that kept waking for the queued request would be busy most of
    // its 600 ms.
    EXPECT_LT(busyMs, 300);
  }
}

}  // namespace
}  // namespace velmora
