// The real program, built with its service and update page on loopback,
// in a real X server (Xvfb), driven by xdotool as a user would drive it.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <optional>
#include <string>

#include "loopback_server.h"
#include "recording_opener.h"
#include "xvfb_display.h"

namespace velmora {
namespace {

using test::LoopbackServer;
using test::RecordingOpener;
using test::XvfbDisplay;

constexpr int kServicePort = 39517;     // the test build's music service
constexpr int kUpdatePagePort = 39518;  // the test build's update page

// An update page whose file description publishes version.
std::string UpdatePage(const std::string& version) {
  return "<tr><td><span>\xE6\x96\x87\xE4\xBB\xB6\xE6\x8F\x8F\xE8\xBF\xB0\xEF\xBC\x9A</span><br>\n" +
         version + "%7Chttp://127.0.0.1/download%7Cnote...</td>\n";
}

class VelmoraProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(display_.ready()) << "Xvfb did not start"; }

  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(display_.name()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
  }

  // Runs xdotool for at most 10 s: what it printed, or nothing when it failed.
  std::optional<std::string> XDoTool(const QStringList& args) const {
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    tool.start("xdotool", args);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
      return std::nullopt;
    return tool.readAllStandardOutput().trimmed().toStdString();
  }

  // The id of the first window with exactly this title, waiting up to 15 s.
  std::string WaitForWindow(const QString& title) const {
    for (int i = 0; i < 150; ++i) {
      std::string id =
          XDoTool({"search", "--onlyvisible", "--name", "^" + title + "$"}).value_or("");
      if (!id.empty()) return id.substr(0, id.find('\n'));
      QThread::msleep(100);
    }
    return {};
  }

  // Whether a window titled 信息： (a notice of the program's) is showing.
  bool NoticeShowing() const {
    return !XDoTool({"search", "--onlyvisible", "--name", QStringLiteral("^信息：$")})
                .value_or("")
                .empty();
  }

  // keys: xdotool key names separated by blanks, pressed in turn.
  void PressKeyIn(const std::string& window, const QString& keys) const {
    XDoTool({"windowfocus", "--sync", QString::fromStdString(window)});
    XDoTool(QStringList{"key", "--delay", "50"} + keys.split(' '));
  }

  // Starts the test build of the program on this display.
  bool StartProgram() {
    app_.setProcessEnvironment(Environment());
    // Its diagnostics, a sanitizer's report among them, go to the test's output.
    app_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app_.start(VELMORA_LOOPBACK_EXE, QStringList());
    return app_.waitForStarted(10000);
  }

  // Waits up to ms for the program to end by itself, with exit code 0.
  ::testing::AssertionResult EndsWithExitCode0(int ms = 15000) {
    if (!app_.waitForFinished(ms)) return ::testing::AssertionFailure() << "it did not end";
    if (app_.exitStatus() != QProcess::NormalExit || app_.exitCode() != 0)
      return ::testing::AssertionFailure() << "it ended with code " << app_.exitCode();
    return ::testing::AssertionSuccess();
  }

  XvfbDisplay display_;
  QProcess app_;
};

// Waits up to 5 s for a stand-in's first request.
void WaitForARequest(const LoopbackServer& server) {
  for (int i = 0; i < 100 && server.RequestCount() == 0; ++i) QThread::msleep(50);
}

TEST_F(VelmoraProcessTest, AnotherPublishedVersionIsAnnouncedOpenedAndEndsTheProgram) {
  RecordingOpener opener;
  LoopbackServer page(LoopbackServer::Reply(UpdatePage("1.1")), kUpdatePagePort);
  ASSERT_TRUE(StartProgram());  // with PATH starting at the opener

  std::string notice = WaitForWindow(QStringLiteral("信息："));
  ASSERT_FALSE(notice.empty()) << "no update notice appeared";
  EXPECT_EQ(app_.state(), QProcess::Running);  // it waits for the user
  PressKeyIn(notice, "Return");

  ASSERT_TRUE(EndsWithExitCode0());
  std::vector<std::string> opened = opener.Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://127.0.0.1/download");
  EXPECT_EQ(page.RequestCount(), 1);
}

TEST_F(VelmoraProcessTest, SameVersionStaysQuietAndEscapeEndsTheProgram) {
  RecordingOpener opener;
  LoopbackServer page(LoopbackServer::Reply(UpdatePage("1.0")), kUpdatePagePort);
  ASSERT_TRUE(StartProgram());

  std::string window = WaitForWindow(QStringLiteral("Velmora"));
  ASSERT_FALSE(window.empty()) << "the window did not appear";
  WaitForARequest(page);
  EXPECT_EQ(page.RequestCount(), 1);  // checked once, found the same version
  EXPECT_EQ(app_.state(), QProcess::Running);
  EXPECT_FALSE(NoticeShowing());
  PressKeyIn(window, "Escape");

  EXPECT_TRUE(EndsWithExitCode0());
  EXPECT_TRUE(opener.Opened(0).empty());
}

TEST_F(VelmoraProcessTest, KeyboardUserResolvesTheExampleLinkAndOpensTheAddress) {
  RecordingOpener opener;
  LoopbackServer page(LoopbackServer::Reply(UpdatePage("1.0")), kUpdatePagePort);
  LoopbackServer service(
      LoopbackServer::Reply(
          R"({"code":200,"msg":"success","data":{"url":"http://127.0.0.1/x.mp3"}})"),
      kServicePort);
  ASSERT_TRUE(StartProgram());
  std::string window = WaitForWindow(QStringLiteral("Velmora"));
  ASSERT_FALSE(window.empty()) << "the window did not appear";

  // The input box holds the example link and has the focus: Tab, Tab and
  // Space press 解析.
  PressKeyIn(window, "Tab Tab space");
  WaitForARequest(service);
  ASSERT_EQ(service.RequestCount(), 1);
  EXPECT_EQ(service.Requests()[0].line,
            "GET /api/v1/www/music/playUrl?mid=215257&type=dabai HTTP/1.1");

  // Three more Tabs reach 浏览器打开下载, which hands the output box over.
  PressKeyIn(window, "Tab Tab Tab space");
  std::vector<std::string> opened = opener.Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://127.0.0.1/x.mp3");
  EXPECT_FALSE(NoticeShowing());
  PressKeyIn(window, "Escape");
  EXPECT_TRUE(EndsWithExitCode0());
  EXPECT_EQ(opener.Opened(1).size(), 1u);
}

// Escape while the window waits for a server that never answers ends the
// program at once: the wait is aborted, nothing crashes, the code is 0. The
// update page keeps sending, so each read of the check runs to its 2 s
// deadline and the check alone would last over 6 s: only Esc explains an
// exit after one request.
TEST_F(VelmoraProcessTest, EscapeDuringAStalledWaitEndsTheProgram) {
  auto silent = [](const test::HttpRequest&, test::Connection& c) { c.Stall(60000); };
  auto trickling = [](const test::HttpRequest&, test::Connection& c) {
    c.Trickle([] { return false; }, 60000);
  };
  struct Case {
    const char* wait;
    bool pageStalls;  // else the music service stalls, after a click on 解析
  } cases[] = {{"update_check", true}, {"resolution", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    RecordingOpener opener;
    LoopbackServer page(c.pageStalls ? LoopbackServer::Handler(trickling)
                                     : LoopbackServer::Reply(UpdatePage("1.0")),
                        kUpdatePagePort);
    LoopbackServer service(silent, kServicePort);
    ASSERT_TRUE(StartProgram());
    std::string window = WaitForWindow(QStringLiteral("Velmora"));
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    WaitForARequest(page);
    if (!c.pageStalls) {
      PressKeyIn(window, "Tab Tab space");
      WaitForARequest(service);
      ASSERT_EQ(service.RequestCount(), 1);
    }
    ASSERT_EQ(app_.state(), QProcess::Running);
    EXPECT_FALSE(NoticeShowing());
    QElapsedTimer clock;
    clock.start();
    PressKeyIn(window, "Escape");
    // Generous against the goal of a second, well below any time-out of the
    // waits and the 6 s of the check alone.
    EXPECT_TRUE(EndsWithExitCode0(4000));
    RecordProperty(std::string(c.wait) + "_exit_ms", static_cast<int>(clock.elapsed()));
    EXPECT_EQ(page.RequestCount(), 1) << "the check went on after Esc";
    EXPECT_TRUE(opener.Opened(0).empty());
    if (app_.state() != QProcess::NotRunning) {
      app_.kill();
      app_.waitForFinished(5000);
    }
  }
}

}  // namespace
}  // namespace velmora
