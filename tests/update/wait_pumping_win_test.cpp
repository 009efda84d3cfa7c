#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "update/wait_pumping.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

constexpr UINT kRunAction = WM_APP + 1;

// A message-only window on the test's thread: each message it gets runs one
// of the test's actions. Whatever is still queued when it goes, a quit
// message included, is removed unprocessed.
class ActionWindow {
 public:
  ActionWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);  // fails harmlessly when already registered
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), this);
  }
  ~ActionWindow() {
    DestroyWindow(window_);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  ActionWindow(const ActionWindow&) = delete;
  ActionWindow& operator=(const ActionWindow&) = delete;

  HWND handle() const { return window_; }
  // The message that runs the action: post or send it to handle().
  WPARAM Add(std::function<void()> action) {
    actions_.push_back(std::move(action));
    return actions_.size() - 1;
  }
  void Post(std::function<void()> action) {
    PostMessageW(window_, kRunAction, Add(std::move(action)), 0);
  }
  // Runs the action from a window timer, ms from now.
  void RunAfter(UINT ms, std::function<void()> action) {
    SetTimer(window_, Add(std::move(action)) + 1, ms, nullptr);
  }

 private:
  static constexpr const wchar_t* kClassName = L"VelmoraTestActionWindow";

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ActionWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == kRunAction) {
      self->actions_[w]();
      return 0;
    }
    if (self && message == WM_TIMER) {
      KillTimer(window, w);
      self->actions_[w - 1]();
      return 0;
    }
    return DefWindowProcW(window, message, w, l);
  }

  HWND window_ = nullptr;
  std::vector<std::function<void()>> actions_;
};

TEST(WaitPumpingWin32Test, NoTimeReturnsAtOnceWithoutDispatching) {
  struct Case {
    std::int64_t duration;
    int unit;
  } cases[] = {{0, 0}, {-200, 0}, {-1, 1}, {5, -1}};
  for (const Case& c : cases) {
    ActionWindow window;
    ASSERT_TRUE(window.handle());
    bool ran = false;
    window.Post([&] { ran = true; });
    EXPECT_TRUE(WaitPumping(c.duration, c.unit));
    EXPECT_FALSE(ran) << c.duration << " unit " << c.unit;
  }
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

// A handler that runs inside a pause may pause too; each call keeps its own
// length, and the outer one cannot end before the inner one returns.
TEST(WaitPumpingWin32Test, NestedPausesEachLastTheirOwnTime) {
  struct Case {
    int outerMs;
    int innerMs;
  } cases[] = {{300, 100}, {100, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "outer " << c.outerMs << " inner " << c.innerMs);
    ActionWindow window;
    long long innerMs = -1;
    window.Post([&] {
      Clock::time_point start = Clock::now();
      WaitPumping(c.innerMs);
      innerMs = MsSince(start);
    });
    Clock::time_point start = Clock::now();
    WaitPumping(c.outerMs);
    long long outerMs = MsSince(start);
    EXPECT_GE(innerMs, c.innerMs);
    EXPECT_GE(outerMs, std::max(c.outerMs, c.innerMs));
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
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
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
