// The test build of the Windows program under Wine, whose player never
// finishes an open of an address ending in /stall.mp3
// (stalling_mci_send_string.cpp), as an open on a server that never answers
// may not on Windows: the window keeps handling its messages, its timer
// ticks, and Esc ends the program at once with code 0.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

#include "../app/program_driver.h"
#include "app/window_layout.h"
#include "loopback_server.h"
#include "remote_control.h"
#include "wait_until.h"

namespace velmora::test {
namespace {

using VelmoraWineProcessTest = ProgramTest;

TEST_F(VelmoraWineProcessTest, StuckPlayerOpenLeavesTheWindowLiveAndEscapeEndsTheProgram) {
  HANDLE stalled = CreateEventW(nullptr, TRUE, FALSE, L"VelmoraTestMciOpenStalled");
  ASSERT_TRUE(stalled);
  ResetEvent(stalled);
  LoopbackServer page(LoopbackServer::Reply(UpdatePage("1.0")), kUpdatePagePort);
  ASSERT_TRUE(program_->Start());
  std::string window = program_->WaitForWindow("Velmora");
  ASSERT_FALSE(window.empty()) << "the window did not appear";
  WaitUntil([&] { return page.RequestCount() > 0; }, 5000);
  ASSERT_TRUE(SetControlText(kOutput, L"http://127.0.0.1:9/stall.mp3"));

  // From the input box, four Tabs reach 在线播放.
  ASSERT_TRUE(program_->PressKeysIn(window, "Tab Tab Tab Tab space"));
  ASSERT_EQ(WaitForSingleObject(stalled, 10000), WAIT_OBJECT_0) << "the open did not start";
  CloseHandle(stalled);
  // The timer rewrites the time read-out once a second.
  ASSERT_TRUE(SetControlText(kTimeLabel, L"x")) << "the window does not answer";
  EXPECT_TRUE(WaitUntil([] { return ControlText(kTimeLabel).value_or(L"x") != L"x"; }, 5000))
      << "the timer did not tick";

  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(program_->PressKeysIn(window, "Escape"));
  EXPECT_TRUE(program_->EndsWithExitCode0(program_->EscapeBoundMs()));
  RecordProperty("stuck_open_exit_ms",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now() - start)
                                      .count()));
}

}  // namespace
}  // namespace velmora::test
