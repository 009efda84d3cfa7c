// The Win32 window while the MCI player's open of a medium is stuck (Wine
// and Xvfb in this build's test run), as an open on a server that never
// answers may be on Windows: the window stays live, a second click on
// 在线播放 takes over from the stuck open, and closing the window waits for
// nothing.

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/main_window_win32.h"
#include "app/mci_send_string.h"
#include "app/media_player_mci.h"
#include "app/message_box_win32.h"
#include "loopback_server.h"
#include "sys/event_loop.h"
#include "win32_action_window.h"
#include "win32_window_pump.h"

namespace velmora {
namespace {

using test::PumpUntil;

using Id = Win32MainWindow::ControlId;
using Clock = std::chrono::steady_clock;

constexpr wchar_t kStuckAddress[] = L"http://127.0.0.1:9/stall.mp3";
// A 2500 ms mp3; VELMORA_TEST_DATA is a Windows path.
constexpr wchar_t kTone[] = L"" VELMORA_TEST_DATA "\\tone_2500ms.mp3";

// Sees the messages a window gets before it handles them.
class MessageSpy {
 public:
  MessageSpy(HWND window, std::function<void(UINT, LPARAM)> seen)
      : window_(window), seen_(std::move(seen)) {
    SetWindowSubclass(window_, Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~MessageSpy() {
    if (IsWindow(window_)) RemoveWindowSubclass(window_, Procedure, 1);
  }
  MessageSpy(const MessageSpy&) = delete;
  MessageSpy& operator=(const MessageSpy&) = delete;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                    DWORD_PTR data) {
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, Procedure, 1);
    reinterpret_cast<MessageSpy*>(data)->seen_(message, l);
    return DefSubclassProc(window, message, w, l);
  }

  HWND window_;
  std::function<void(UINT, LPARAM)> seen_;
};

// Opens of kStuckAddress block until released; each first posts action to
// the action window. The block has a bound of its own, so that a window
// frozen by it fails the test instead of hanging it.
struct Stall {
  Stall() : release(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Stall() { CloseHandle(release); }
  HANDLE release;
  std::atomic<int> stuck{0};  // opens blocked now
  HWND notify = nullptr;
  WPARAM action = 0;
};

MciSendString StallingMci(std::shared_ptr<Stall> stall) {
  return [stall, winmm = WinmmMciSendString()](const std::wstring& command,
                                               std::wstring& answer) -> unsigned long {
    if (!command.starts_with(L"open \"" + std::wstring(kStuckAddress) + L"\""))
      return winmm(command, answer);
    ++stall->stuck;
    PostMessageW(stall->notify, kRunAction, stall->action, 0);
    WaitForSingleObject(stall->release, 15000);
    --stall->stuck;
    return 277;  // as Wine's MCI refuses an http address
  };
}

class Win32PlayerWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEventLoop(PlatformEventLoop());  // as the program's main does
    SetMessageBoxRecording(true);
    stall_->notify = actions_.handle();
  }
  // Lets the opens still blocked end, so that their threads end too.
  void TearDown() override { SetEvent(stall_->release); }

  // A window whose service and update page are closed ports, with the play
  // button's address in its output box.
  std::unique_ptr<Win32MainWindow> Open(const wchar_t* address) {
    auto closed = [] { return "127.0.0.1:" + std::to_string(test::FreeLoopbackPort()); };
    auto window = std::make_unique<Win32MainWindow>(
        AppConfig{Text(closed()), Text("http://" + closed() + "/v")}, *player_);
    EXPECT_TRUE(window->Create());
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == window->handle(); }));
    SetWindowTextW(window->Control(Id::kOutput), address);
    return window;
  }

  static void ClickPlay(const Win32MainWindow& window) {
    SendMessageW(window.Control(Id::kPlayButton), BM_CLICK, 0, 0);
  }

  ActionWindow actions_;
  std::shared_ptr<Stall> stall_ = std::make_shared<Stall>();
  std::unique_ptr<MciMediaPlayer> player_ = std::make_unique<MciMediaPlayer>(StallingMci(stall_));
};

TEST_F(Win32PlayerWaitTest, StuckOpenLeavesTheWindowLiveAndASecondClickTakesOver) {
  auto window = Open(kStuckAddress);
  HWND label = window->Control(Id::kTimeLabel);
  int paints = 0;
  int paintsWhenStuck = -1;
  bool paintedWhileStuck = false;
  bool tickedWhileStuck = false;
  int lengthAfterTheSecondClick = 0;
  bool stuckAfterTheSecondClick = false;
  MessageSpy paintSpy(window->handle(), [&](UINT message, LPARAM) {
    if (message == WM_PAINT) ++paints;
  });
  WPARAM secondClick = actions_.Add([&] {
    SetWindowTextW(window->Control(Id::kOutput), kTone);
    ClickPlay(*window);
    lengthAfterTheSecondClick = player_->MediaLengthMs();
    stuckAfterTheSecondClick = stall_->stuck == 1;
  });
  // The next time read-out after the stall is the timer's.
  MessageSpy tickSpy(label, [&](UINT message, LPARAM text) {
    if (message != WM_SETTEXT || paintsWhenStuck < 0 || tickedWhileStuck ||
        std::wstring(reinterpret_cast<const wchar_t*>(text)) == L"before")
      return;
    tickedWhileStuck = stall_->stuck == 1;
    paintedWhileStuck = paints > paintsWhenStuck;
    PostMessageW(actions_.handle(), kRunAction, secondClick, 0);
  });
  stall_->action = actions_.Add([&] {
    paintsWhenStuck = paints;
    InvalidateRect(window->handle(), nullptr, TRUE);
    SetWindowTextW(label, L"before");
  });

  ClickPlay(*window);

  EXPECT_TRUE(paintedWhileStuck);
  EXPECT_TRUE(tickedWhileStuck) << "the timer ticked";
  EXPECT_TRUE(stuckAfterTheSecondClick);
  EXPECT_NEAR(lengthAfterTheSecondClick, 2500, 100) << "the second click opened its medium";
  EXPECT_TRUE(PumpUntil([&] { return player_->MediaPosition() >= 300; }))
      << "and plays it; position " << player_->MediaPosition();
  EXPECT_EQ(stall_->stuck, 1);
}

TEST_F(Win32PlayerWaitTest, ClosingTheWindowWaitsForNoStuckOpen) {
  auto window = Open(kStuckAddress);
  HWND handle = window->handle();
  stall_->action =
      actions_.Add([&] { PostMessageW(window->Control(Id::kInput), WM_KEYDOWN, VK_ESCAPE, 0); });

  ClickPlay(*window);

  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(stall_->stuck, 1) << "the window closed while the open was stuck";
  // As at the program's end: the player goes, its open still stuck.
  player_.reset();
  EXPECT_EQ(stall_->stuck, 1) << "the player did not wait for the open";
}

}  // namespace
}  // namespace velmora
