// The real program, built with its service and update page on loopback, on
// a real X server (Xvfb), driven by xdotool as a user would drive it: the
// Linux program on an X server of the test's own, the Windows program under
// Wine on the test run's.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "loopback_server.h"
#include "program_driver.h"
#include "recording_opener.h"
#include "wait_until.h"

namespace velmora::test {
namespace {

// Waits up to 5 s for a stand-in's first request.
void WaitForARequest(const LoopbackServer& server) {
  WaitUntil([&] { return server.RequestCount() > 0; }, 5000);
}

using VelmoraProcessTest = ProgramTest;

TEST_F(VelmoraProcessTest, AnotherPublishedVersionIsAnnouncedOpenedAndEndsTheProgram) {
  RecordingOpener opener;
  ASSERT_FALSE(opener.directory().empty()) << "the test run names no recording opener";
  LoopbackServer page(LoopbackServer::Reply(UpdatePage("1.1")), kUpdatePagePort);
  ASSERT_TRUE(program_->Start());

  std::string notice = program_->WaitForWindow("信息：");
  ASSERT_FALSE(notice.empty()) << "no update notice appeared";
  EXPECT_TRUE(program_->Running());  // it waits for the user
  ASSERT_TRUE(program_->PressKeysIn(notice, "Return"));

  ASSERT_TRUE(program_->EndsWithExitCode0(15000));
  std::vector<std::string> opened = opener.Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://127.0.0.1/download");
  EXPECT_EQ(page.RequestCount(), 1);
}

TEST_F(VelmoraProcessTest, SameVersionStaysQuietAndEscapeEndsTheProgram) {
  RecordingOpener opener;
  ASSERT_FALSE(opener.directory().empty()) << "the test run names no recording opener";
  LoopbackServer page(LoopbackServer::Reply(UpdatePage("1.0")), kUpdatePagePort);
  ASSERT_TRUE(program_->Start());

  std::string window = program_->WaitForWindow("Velmora");
  ASSERT_FALSE(window.empty()) << "the window did not appear";
  WaitForARequest(page);
  EXPECT_EQ(page.RequestCount(), 1);  // checked once, found the same version
  EXPECT_TRUE(program_->Running());
  EXPECT_FALSE(program_->NoticeShowing());
  ASSERT_TRUE(program_->PressKeysIn(window, "Escape"));

  EXPECT_TRUE(program_->EndsWithExitCode0(15000));
  EXPECT_TRUE(opener.Opened(0).empty());
}

TEST_F(VelmoraProcessTest, KeyboardUserResolvesTheExampleLinkAndOpensTheAddress) {
  RecordingOpener opener;
  ASSERT_FALSE(opener.directory().empty()) << "the test run names no recording opener";
  LoopbackServer page(LoopbackServer::Reply(UpdatePage("1.0")), kUpdatePagePort);
  LoopbackServer service(
      LoopbackServer::Reply(
          R"({"code":200,"msg":"success","data":{"url":"http://127.0.0.1/x.mp3"}})"),
      kServicePort);
  ASSERT_TRUE(program_->Start());
  std::string window = program_->WaitForWindow("Velmora");
  ASSERT_FALSE(window.empty()) << "the window did not appear";
  WaitForARequest(page);  // the update check has run, the window is idle

  // The input box holds the example link and has the focus: Tab, Tab and
  // Space press 解析.
  ASSERT_TRUE(program_->PressKeysIn(window, "Tab Tab space"));
  WaitForARequest(service);
  ASSERT_EQ(service.RequestCount(), 1);
  EXPECT_EQ(service.Requests()[0].line,
            "GET /api/v1/www/music/playUrl?mid=215257&type=dabai HTTP/1.1");
  // The answer has landed before the browser button is pressed.
  ASSERT_TRUE(program_->OutputBoxShows("http://127.0.0.1/x.mp3")) << "output box";

  // Three more Tabs reach 浏览器打开下载, which hands the output box over.
  ASSERT_TRUE(program_->PressKeysIn(window, "Tab Tab Tab space"));
  std::vector<std::string> opened = opener.Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://127.0.0.1/x.mp3");
  EXPECT_FALSE(program_->NoticeShowing());
  ASSERT_TRUE(program_->PressKeysIn(window, "Escape"));
  EXPECT_TRUE(program_->EndsWithExitCode0(15000));
  EXPECT_EQ(opener.Opened(1).size(), 1u);
}

// Escape while the window waits for a server that never answers ends the
// program at once: the wait is aborted, nothing crashes, the code is 0. The
// update page keeps sending, so each read of the check runs to its 2 s
// deadline and the check alone would last over 6 s: only Esc explains an
// exit after one request.
TEST_F(VelmoraProcessTest, EscapeDuringAStalledWaitEndsTheProgram) {
  auto silent = [](const HttpRequest&, Connection& c) { c.Stall(60000); };
  auto trickling = [](const HttpRequest&, Connection& c) {
    c.Trickle([] { return false; }, 60000);
  };
  struct Case {
    const char* wait;
    bool pageStalls;  // else the music service stalls, after a click on 解析
  } cases[] = {{"update_check", true}, {"resolution", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    RecordingOpener opener;
    ASSERT_FALSE(opener.directory().empty()) << "the test run names no recording opener";
    LoopbackServer page(c.pageStalls ? LoopbackServer::Handler(trickling)
                                     : LoopbackServer::Reply(UpdatePage("1.0")),
                        kUpdatePagePort);
    LoopbackServer service(silent, kServicePort);
    ASSERT_TRUE(program_->Start());
    std::string window = program_->WaitForWindow("Velmora");
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    WaitForARequest(page);
    if (!c.pageStalls) {
      ASSERT_TRUE(program_->PressKeysIn(window, "Tab Tab space"));
      WaitForARequest(service);
      ASSERT_EQ(service.RequestCount(), 1);
    }
    ASSERT_TRUE(program_->Running());
    EXPECT_FALSE(program_->NoticeShowing());
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(program_->PressKeysIn(window, "Escape"));
    EXPECT_TRUE(program_->EndsWithExitCode0(program_->EscapeBoundMs()));
    RecordProperty(std::string(c.wait) + "_exit_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count()));
    EXPECT_EQ(page.RequestCount(), 1) << "the check went on after Esc";
    EXPECT_TRUE(opener.Opened(0).empty());
    program_->Stop();
  }
}

}  // namespace
}  // namespace velmora::test
