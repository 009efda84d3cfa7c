// The Win32 window while the MCI player's open of a medium is stuck (Wine
// and Xvfb in this build's test run), as an open on a server that never
// answers may be on Windows: the window stays live, a second click on
// 在线播放 takes over from the stuck open, and closing the window waits for
// nothing.

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "../app/window_driver.h"
#include "loopback_server.h"
#include "text/wide_text.h"
#include "win32/mci_send_string.h"
#include "win32/media_player.h"

namespace velmora::test {
namespace {

constexpr char kStuckAddress[] = "http://127.0.0.1:9/stall.mp3";
// A 2500 ms mp3; VELMORA_TEST_DATA is a Windows path.
constexpr char kTone[] = VELMORA_TEST_DATA "\\tone_2500ms.mp3";

// Opens of kStuckAddress block until released; each first calls stuck. The
// block has a bound of its own, so that a window frozen by it fails the
// test instead of hanging it.
struct Stall {
  Stall() : release(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Stall() { CloseHandle(release); }
  HANDLE release;
  std::atomic<int> stuck{0};      // opens blocked now
  std::function<void()> onStuck;  // set before the first open
};

MciSendString StallingMci(std::shared_ptr<Stall> stall) {
  return [stall, winmm = WinmmMciSendString()](const std::wstring& command,
                                               std::wstring& answer) -> unsigned long {
    if (!command.starts_with(L"open \"" + Utf8ToWide(kStuckAddress) + L"\""))
      return winmm(command, answer);
    ++stall->stuck;
    stall->onStuck();
    WaitForSingleObject(stall->release, 15000);
    --stall->stuck;
    return 277;  // as Wine's MCI refuses an http address
  };
}

class Win32PlayerWaitTest : public ::testing::Test {
 protected:
  // Lets the opens still blocked end, so that their threads end too.
  void TearDown() override { SetEvent(stall_->release); }

  // A window whose service and update page are closed ports, with the play
  // button's address in its output box.
  void Open(const std::string& address) {
    auto closed = [] { return LoopbackHost(FreeLoopbackPort()); };
    window_->Start(AppConfig{Text(closed()), Text("http://" + closed() + "/v")});
    EXPECT_TRUE(window_->WaitUntilShown());
    window_->SetText(kOutput, address);
  }

  std::shared_ptr<Stall> stall_ = std::make_shared<Stall>();
  std::unique_ptr<MciMediaPlayer> player_ = std::make_unique<MciMediaPlayer>(StallingMci(stall_));
  std::unique_ptr<WindowDriver> window_ = MakeWindowDriver(*player_);
};

TEST_F(Win32PlayerWaitTest, StuckOpenLeavesTheWindowLiveAndASecondClickTakesOver) {
  Open(kStuckAddress);
  int paintsWhenStuck = -1;
  bool paintedWhileStuck = false;
  bool tickedWhileStuck = false;
  int lengthAfterTheSecondClick = 0;
  bool stuckAfterTheSecondClick = false;
  stall_->onStuck = [&] {
    window_->Post([&] {
      paintsWhenStuck = window_->Paints();
      window_->Repaint();
      window_->SetText(kTimeLabel, "before");
    });
  };
  // The first tick after the stall writes the time read-out.
  window_->AfterTick([&] {
    if (paintsWhenStuck < 0 || tickedWhileStuck || window_->Text(kTimeLabel) == "before") return;
    tickedWhileStuck = stall_->stuck == 1;
    paintedWhileStuck = window_->Paints() > paintsWhenStuck;
    window_->Post([&] {
      window_->SetText(kOutput, kTone);
      window_->Click(kPlayButton);
      lengthAfterTheSecondClick = player_->MediaLengthMs();
      stuckAfterTheSecondClick = stall_->stuck == 1;
    });
  });

  window_->Click(kPlayButton);

  EXPECT_TRUE(paintedWhileStuck);
  EXPECT_TRUE(tickedWhileStuck) << "the timer ticked";
  EXPECT_TRUE(stuckAfterTheSecondClick);
  EXPECT_NEAR(lengthAfterTheSecondClick, 2500, 100) << "the second click opened its medium";
  EXPECT_TRUE(window_->PumpUntil([&] { return player_->MediaPosition() >= 300; }, 5000))
      << "and plays it; position " << player_->MediaPosition();
  EXPECT_EQ(stall_->stuck, 1);
}

TEST_F(Win32PlayerWaitTest, ClosingTheWindowWaitsForNoStuckOpen) {
  Open(kStuckAddress);
  stall_->onStuck = [&] { window_->Post([&] { window_->PressEscape(); }); };

  window_->Click(kPlayButton);

  EXPECT_FALSE(window_->IsOpen());
  EXPECT_EQ(stall_->stuck, 1) << "the window closed while the open was stuck";
  // As at the program's end: the player goes, its open still stuck.
  player_.reset();
  EXPECT_EQ(stall_->stuck, 1) << "the player did not wait for the open";
}

}  // namespace
}  // namespace velmora::test
