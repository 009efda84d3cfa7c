// The main window during its network waits, whichever toolkit draws it (the
// Qt window offscreen; the Win32 window under Wine and Xvfb): it stays live,
// a second click nests, and closing it ends the wait. Every stall is
// released by an event the test sees; the bounds only end a hang.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "loopback_server.h"
#include "utf8_literal.h"
#include "window_driver.h"

namespace velmora::test {
namespace {

// How long a stalled answer waits for its release before it gives up.
constexpr int kReleaseBoundMs = 15000;
// Far more than the goal of a second for closing during a wait (hiding a
// framed window without a window manager takes Wine 2 s), far less than the
// 30 s time-out.
constexpr int kCloseBoundMs = 10000;
// How long the update check may take to end once the window has closed.
constexpr int kCheckEndBoundMs = 10000;

std::string Answer(const std::string& address) {
  return R"({"code":200,"msg":"success","data":{"url":")" + address + R"("}})";
}

using MainWindowWaitTest = DrivenWindowTest;

// The answer stalls until the window has shown, during the wait, that it
// handles posted events, paints and runs its timer.
TEST_F(MainWindowWaitTest, StalledAnswerLeavesTheWindowLive) {
  const std::string address = "http://127.0.0.1/late.mp3";
  std::atomic<bool> probed{false}, answeredAfterTheProbe{false};
  bool postedRan = false;
  LoopbackServer service([&](const HttpRequest&, Connection& c) {
    window_->Post([&] {
      postedRan = true;
      window_->Repaint();
    });
    answeredAfterTheProbe = c.StallUntil([&] { return probed.load(); }, kReleaseBoundMs);
    LoopbackServer::Reply(Answer(address))(HttpRequest{}, c);
  });
  Open(service);
  window_->SetText(kTimeLabel, "before");
  window_->SetText(kInput, "215257");
  int paintsBefore = window_->Paints();
  std::string labelDuringTheWait;
  window_->AfterTick([&] {
    if (probed || !postedRan || window_->Paints() == paintsBefore) return;
    labelDuringTheWait = window_->Text(kTimeLabel);
    probed = true;
  });

  window_->Click(kParseButton);

  EXPECT_TRUE(answeredAfterTheProbe) << "no tick after a posted event and a paint during the wait";
  EXPECT_EQ(labelDuringTheWait, Utf8(u8"总时间:   -  00:00")) << "the timer ticked";
  EXPECT_EQ(window_->Text(kOutput), address);
  EXPECT_EQ(window_->Hint(kOutput), "");
}

// A second click from inside the slow wait: the slow answer stalls until the
// fast one has landed in the output box, and the results land in that order.
TEST_F(MainWindowWaitTest, SecondClickNestsAndResultsLandAsTheCallsFinish) {
  const std::string slowAddress = "http://127.0.0.1/slow.mp3";
  const std::string fastAddress = "http://127.0.0.1/fast.mp3";
  std::atomic<bool> fastLanded{false}, slowAnsweredAfterFast{false};
  LoopbackServer service([&](const HttpRequest& request, Connection& c) {
    bool slow = request.line.find("mid=slow") != std::string::npos;
    if (slow) {
      window_->Post([&] {
        window_->SetText(kInput, "fast");
        window_->Click(kParseButton);
      });
      slowAnsweredAfterFast = c.StallUntil([&] { return fastLanded.load(); }, kReleaseBoundMs);
    }
    LoopbackServer::Reply(Answer(slow ? slowAddress : fastAddress))(request, c);
  });
  Open(service);
  std::vector<std::string> landed;
  window_->OnTextChange(kOutput, [&](const std::string& text) {
    landed.push_back(text);
    if (text == fastAddress) fastLanded = true;
  });
  window_->SetText(kInput, "slow");

  window_->Click(kParseButton);

  EXPECT_EQ(landed, (std::vector<std::string>{fastAddress, slowAddress}));
  EXPECT_TRUE(slowAnsweredAfterFast) << "the fast result did not land during the slow wait";
  EXPECT_EQ(service.RequestCount(), 2);
}

// The answer never comes; the user presses Esc during the wait and the
// window closes within kCloseBoundMs, after one request.
TEST_F(MainWindowWaitTest, ClosingTheWindowEndsAStalledResolution) {
  LoopbackServer service([&](const HttpRequest&, Connection& c) {
    window_->Post([&] { window_->PressEscape(); });
    c.Stall(60000);
  });
  Open(service);
  auto start = std::chrono::steady_clock::now();

  window_->Click(kParseButton);

  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kCloseBoundMs));
  EXPECT_FALSE(window_->IsOpen());
  EXPECT_EQ(service.RequestCount(), 1);
}

// The update check reads a page that keeps sending until the window has
// closed: keys typed meanwhile reach the input box, and Esc ends the check.
// A check that went on after the close would ask the page again.
TEST_F(MainWindowWaitTest, UpdateCheckOnASlowPageLeavesTheWindowTakingInput) {
  LoopbackServer service(LoopbackServer::Reply("{}"));
  std::atomic<bool> closed{false};
  bool checkEnded = false;
  std::string typedDuringTheCheck;
  LoopbackServer page([&](const HttpRequest&, Connection& c) {
    window_->Post([&] {
      window_->Type("ab");
      // Queued after the keys, so it runs once the box has handled them.
      window_->Post([&] {
        if (!checkEnded) typedDuringTheCheck = window_->Text(kInput);
        window_->PressEscape();
      });
    });
    c.Trickle([&] { return closed.load(); }, kReleaseBoundMs);
  });
  window_->Start(Config(service, page.Url("/v")));
  window_->SetText(kInput, "");
  window_->BeforeClose([&] { closed = true; });
  window_->AfterCreated([&] { checkEnded = true; });

  ASSERT_TRUE(window_->PumpUntil([&] { return checkEnded; }, kCheckEndBoundMs));
  EXPECT_EQ(typedDuringTheCheck, "ab");
  EXPECT_TRUE(closed);
  EXPECT_EQ(page.RequestCount(), 1) << "the attempts after the close do not go out";
}

}  // namespace
}  // namespace velmora::test
