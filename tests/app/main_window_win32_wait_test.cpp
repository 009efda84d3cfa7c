// The Win32 window during the network waits of wait_scenarios.h (Wine and
// Xvfb in this build's test run): it stays live, a second click nests, and
// closing it ends the wait.

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_win32.h"
#include "app/message_box_win32.h"
#include "loopback_server.h"
#include "recording_player.h"
#include "sys/event_loop.h"
#include "text/win32_wide.h"
#include "wait_scenarios.h"
#include "win32_action_window.h"
#include "win32_window_pump.h"

namespace velmora {
namespace {

using test::PumpUntil;
using test::WindowText;

using test::LoopbackServer;
using test::RecordingPlayer;
using Id = Win32MainWindow::ControlId;
using Clock = std::chrono::steady_clock;
namespace wait = test::wait;

// The buffer starts zeroed, so if the message fails to fill it the result is an empty string. The
// tests use this to read the grey hint an edit shows while it is empty.
std::wstring CueBanner(HWND edit) {
  wchar_t banner[256] = {};
  SendMessageW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(banner), 256);
  return banner;
}

// Sees the messages a window gets before it handles them; after, for the
// message given to after.
class MessageSpy {
 public:
  // The subclass carries this object's address as its reference data, so the spy must outlive it;
  // before sees every message, and after runs only for afterMessage.
  MessageSpy(HWND window, std::function<void(UINT, WPARAM, LPARAM)> before, UINT afterMessage = 0,
             std::function<void()> after = {})
      : window_(window),
        before_(std::move(before)),
        afterMessage_(afterMessage),
        after_(std::move(after)) {
    SetWindowSubclass(window_, Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  // When the window is already gone, the WM_NCDESTROY branch below has removed the subclass, so
  // there is nothing left to undo here.
  ~MessageSpy() {
    if (IsWindow(window_)) RemoveWindowSubclass(window_, Procedure, 1);
  }
  // Copying is deleted because the installed subclass points at this exact object.
  MessageSpy(const MessageSpy&) = delete;
  MessageSpy& operator=(const MessageSpy&) = delete;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                    DWORD_PTR data) {
    auto* self = reinterpret_cast<MessageSpy*>(data);
    // WM_NCDESTROY is a window's last message, so the subclass is dropped there while before_
    // still sees that message.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, Procedure, 1);
    self->before_(message, w, l);
    // Passing the message on runs the window's own handler first, so after_ sees its effects, such
    // as the label the timer handler has just written.
    LRESULT result = DefSubclassProc(window, message, w, l);
    if (message == self->afterMessage_ && self->after_) self->after_();
    return result;
  }

  HWND window_;
  std::function<void(UINT, WPARAM, LPARAM)> before_;
  UINT afterMessage_;
  std::function<void()> after_;
};

class Win32MainWindowWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEventLoop(PlatformEventLoop());  // as the program's main does
    SetMessageBoxRecording(true);
  }

  // A window on the given service whose update page is a closed port, unless
  // given; with an update page, the check has not run yet on return.
  std::unique_ptr<Win32MainWindow> Open(const LoopbackServer& service, std::string updateUrl = {}) {
    // Without an update page, the check hits a port nothing listens on and ends quickly, so Open
    // can pump until the window is active. With a page, Open returns at once so the test can
    // attach its spy first.
    bool waitForTheCheck = updateUrl.empty();
    if (updateUrl.empty())
      updateUrl = "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/v";
    auto window = std::make_unique<Win32MainWindow>(
        AppConfig{Text("127.0.0.1:" + std::to_string(service.port())), Text(updateUrl)}, player_);
    EXPECT_TRUE(window->Create());
    if (waitForTheCheck) {
      EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == window->handle(); }));
    }
    return window;
  }

  // SendMessageW returns only when the click handler does, so the handler's whole network wait,
  // nested message handling included, runs inside this call.
  static void Click(const Win32MainWindow& window) {
    SendMessageW(window.Control(Id::kParseButton), BM_CLICK, 0, 0);
  }

  RecordingPlayer player_;
  ActionWindow actions_;
};

TEST_F(Win32MainWindowWaitTest, StalledAnswerLeavesTheWindowLive) {
  std::atomic<bool> probed{false}, answeredAfterTheProbe{false};
  bool postedRan = false;
  std::unique_ptr<Win32MainWindow> window;
  // Runs from the window's message handling during the wait; InvalidateRect causes a WM_PAINT that
  // the spy counts. The action runs only after Open has set window, so the captured reference sees
  // a live pointer.
  WPARAM posted = actions_.Add([&] {
    postedRan = true;
    InvalidateRect(window->handle(), nullptr, TRUE);
  });
  LoopbackServer service(
      wait::stalled::Server([&] { PostMessageW(actions_.handle(), kRunAction, posted, 0); },
                            [&] { return probed.load(); }, answeredAfterTheProbe));
  window = Open(service);
  HWND label = window->Control(Id::kTimeLabel);
  // If no timer tick came during the wait, the label would still read "before" and the label check
  // below would fail.
  SetWindowTextW(label, L"before");
  SetWindowTextW(window->Control(Id::kInput), Utf8ToWide(wait::stalled::kInput).c_str());
  int paints = 0;
  std::wstring labelDuringTheWait;
  // After the window's own timer handler has written the label.
  MessageSpy spy(
      window->handle(),
      [&](UINT message, WPARAM, LPARAM) {
        if (message == WM_PAINT) ++paints;
      },
      WM_TIMER,
      [&] {
        // The probe fires at most once, and only after the posted action has run and a paint has
        // been seen, so the label it reads was written by a tick after both.
        if (probed || !postedRan || paints == 0) return;
        labelDuringTheWait = WindowText(label);
        probed = true;
      });

  Click(*window);

  // If the probe never fired, the stall ran out its bound instead and this flag stays false.
  EXPECT_TRUE(answeredAfterTheProbe)
      << "no tick after a posted message and a paint during the wait";
  EXPECT_EQ(labelDuringTheWait,
            Utf8ToWide(reinterpret_cast<const char*>(wait::stalled::kTickLabel)))
      << "the timer ticked";
  HWND output = window->Control(Id::kOutput);
  EXPECT_EQ(WindowText(output), Utf8ToWide(wait::stalled::kAddress));
  // An empty cue banner means the successful answer left no failure hint on the output box.
  EXPECT_EQ(CueBanner(output), L"");
}

TEST_F(Win32MainWindowWaitTest, SecondClickNestsAndResultsLandAsTheCallsFinish) {
  std::atomic<bool> fastLanded{false}, slowAnsweredAfterFast{false};
  std::unique_ptr<Win32MainWindow> window;
  // This action runs nested inside the slow click's wait, so its Click starts a second resolution
  // before the first one returns.
  WPARAM fastClick = actions_.Add([&] {
    SetWindowTextW(window->Control(Id::kInput), Utf8ToWide(wait::nested::kFastInput).c_str());
    Click(*window);
  });
  LoopbackServer service(
      wait::nested::Server([&] { PostMessageW(actions_.handle(), kRunAction, fastClick, 0); },
                           [&] { return fastLanded.load(); }, slowAnsweredAfterFast));
  window = Open(service);
  std::vector<std::wstring> landed;
  // Runs on the window's thread while the server's thread polls fastLanded, hence the atomic. A
  // repeated write of the same text counts once.
  MessageSpy outputSpy(window->Control(Id::kOutput), [&](UINT message, WPARAM, LPARAM l) {
    if (message != WM_SETTEXT) return;
    std::wstring text(reinterpret_cast<const wchar_t*>(l));
    if (!landed.empty() && landed.back() == text) return;
    landed.push_back(text);
    if (text == Utf8ToWide(wait::nested::kFastAddress)) fastLanded = true;
  });
  SetWindowTextW(window->Control(Id::kInput), Utf8ToWide(wait::nested::kSlowInput).c_str());

  Click(*window);

  std::vector<std::wstring> expected;
  for (const char* address : wait::nested::kLanded) expected.push_back(Utf8ToWide(address));
  EXPECT_EQ(landed, expected);
  EXPECT_TRUE(slowAnsweredAfterFast) << "the fast result did not land during the slow wait";
  // One request per click: the slow one and the nested fast one.
  EXPECT_EQ(service.RequestCount(), wait::nested::kRequests);
}

TEST_F(Win32MainWindowWaitTest, ClosingTheWindowEndsAStalledResolution) {
  std::unique_ptr<Win32MainWindow> window;
  // Esc reaches the input box as a posted key press, as a user's key would, while the click is
  // still waiting on a service that never answers.
  WPARAM escape =
      actions_.Add([&] { PostMessageW(window->Control(Id::kInput), WM_KEYDOWN, VK_ESCAPE, 0); });
  LoopbackServer service(
      wait::closing::Server([&] { PostMessageW(actions_.handle(), kRunAction, escape, 0); }));
  window = Open(service);
  // The handle is saved first because Esc destroys the window; IsWindow on the saved handle then
  // reports false.
  HWND handle = window->handle();
  auto start = Clock::now();
  Click(*window);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(wait::kCloseBoundMs));
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(service.RequestCount(), wait::closing::kRequests);
}

TEST_F(Win32MainWindowWaitTest, UpdateCheckOnASlowPageLeavesTheWindowTakingInput) {
  LoopbackServer service(LoopbackServer::Reply("{}"));
  std::unique_ptr<Win32MainWindow> window;
  bool checkEnded = false;
  std::atomic<bool> closed{false};
  std::wstring typedDuringTheCheck;
  // Posted after the keys, so it runs once the box has handled them.
  WPARAM look = actions_.Add([&] {
    HWND input = window->Control(Id::kInput);
    // Read only while the check is still running, so text that arrives after it ends does not
    // count as typed during it.
    if (!checkEnded) typedDuringTheCheck = WindowText(input);
    PostMessageW(input, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  WPARAM type = actions_.Add([&] {
    for (wchar_t key : Utf8ToWide(wait::update_check::kTyped))
      PostMessageW(window->Control(Id::kInput), WM_CHAR, key, 1);
    PostMessageW(actions_.handle(), kRunAction, look, 0);
  });
  LoopbackServer page(
      wait::update_check::Page([&] { PostMessageW(actions_.handle(), kRunAction, type, 0); },
                               [&] { return closed.load(); }));
  // Opened with a page URL, so Open does not wait for activation and the spy below is in place
  // before the check's message is handled.
  window = Open(service, page.Url("/v"));
  HWND handle = window->handle();
  // The box is cleared so that the text read during the check is exactly the typed keys.
  SetWindowTextW(window->Control(Id::kInput), L"");
  // The check runs in the handler of the message that follows the first paint.
  MessageSpy spy(
      handle,
      [&](UINT message, WPARAM, LPARAM) {
        // Setting closed on WM_CLOSE ends the page's sending, which lets the check finish.
        if (message == WM_CLOSE) closed = true;
      },
      WM_APP + 1, [&] { checkEnded = true; });

  // checkEnded is set only after the WM_APP + 1 handler returns, that is, once the update check
  // has ended; ASSERT stops the test if it never does.
  ASSERT_TRUE(PumpUntil([&] { return checkEnded; }, wait::kCheckEndBoundMs));
  EXPECT_EQ(typedDuringTheCheck, Utf8ToWide(wait::update_check::kTyped));
  EXPECT_TRUE(closed);
  // A check that went on after the close would ask the page again and raise this count.
  EXPECT_EQ(page.RequestCount(), wait::update_check::kPageRequests)
      << "the attempts after the close do not go out";
}

}  // namespace
}  // namespace velmora
