#include "sys/win32_message_pump.h"

#include <gtest/gtest.h>

#include <string>

#include "win32_action_window.h"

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

}  // namespace
}  // namespace velmora
