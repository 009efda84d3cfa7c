// The real program in a test build under Wine, on the X server of the test
// run (Xvfb), driven by the host's xdotool as a user would drive it.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "loopback_server.h"
#include "recording_opener.h"
#include "running_under_wine.h"
#include "wait_until.h"

namespace velmora {
namespace {

using test::WaitUntil;

using test::LoopbackServer;
using test::RecordingOpener;

constexpr int kServicePort = 39517;     // the test build's music service
constexpr int kUpdatePagePort = 39518;  // the test build's update page
constexpr int kOutputBoxId = 106;       // "编辑框2"
constexpr int kTimeLabelId = 111;       // "标签2"

// An update page whose file description publishes version.
std::string UpdatePage(const std::string& version) {
  return "<tr><td><span>\xE6\x96\x87\xE4\xBB\xB6\xE6\x8F\x8F\xE8\xBF\xB0\xEF\xBC\x9A</span><br>\n" +
         version + "%7Chttp://127.0.0.1/download%7Cnote...</td>\n";
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs a shell script on the host (Wine starts host programs, but gives no
// handle to wait on): its output, or nothing when it failed or took more
// than 10 s. The script travels as a file, so its UTF-8 stays intact.
std::optional<std::string> RunOnHost(const std::string& script) {
  static int runs = 0;
  const std::string base =
      "/tmp/velmora-wine-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs);
  auto windows = [](std::string host) {
    for (char& c : host)
      if (c == '/') c = '\\';
    return "Z:" + host;
  };
  std::ofstream(windows(base + ".sh"), std::ios::binary)
      << "(" << script << ") > " << base << ".out 2>/dev/null\necho $? > " << base << ".tmp && mv "
      << base << ".tmp " << base << ".rc\n";
  std::wstring command = L"/bin/sh " + std::wstring(base.begin(), base.end()) + L".sh";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return std::nullopt;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::string rc;
  WaitUntil([&] { return !(rc = ReadFile(windows(base + ".rc"))).empty(); }, 10000);
  std::string out = ReadFile(windows(base + ".out"));
  for (const char* suffix : {".sh", ".out", ".rc"}) DeleteFileA(windows(base + suffix).c_str());
  if (rc != "0\n") return std::nullopt;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

class VelmoraWineProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RunningUnderWine())
      GTEST_SKIP() << "drives the program with the host's xdotool, which only Wine provides";
    ASSERT_TRUE(RunOnHost("xdotool getdisplaygeometry").has_value())
        << "no X server answers on DISPLAY";
  }

  void TearDown() override { StopProgram(); }

  // Ends the program if it still runs, and lets go of it.
  void StopProgram() {
    if (!program_.hProcess) return;
    if (WaitForSingleObject(program_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(program_.hProcess, 1);
      WaitForSingleObject(program_.hProcess, 10000);
    }
    CloseHandle(program_.hProcess);
    program_ = {};
  }

  // Starts the test build of the program, which inherits the recorder's log.
  bool StartProgram() {
    std::wstring command = L"\"" VELMORA_LOOPBACK_EXE L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
      return false;
    CloseHandle(process.hThread);
    program_ = process;
    return true;
  }

  // The X window with exactly this title, waiting up to 15 s.
  std::string WaitForWindow(const std::string& title) {
    std::string id;
    WaitUntil(
        [&] {
          id = RunOnHost("xdotool search --onlyvisible --name '^" + title + "$'").value_or("");
          return !id.empty();
        },
        15000);
    return id.substr(0, id.find('\n'));
  }

  // keys: xdotool key names separated by blanks, pressed in turn.
  bool PressKeysIn(const std::string& window, const std::string& keys) {
    return RunOnHost("xdotool windowfocus --sync " + window + " && xdotool key --delay 50 " + keys)
        .has_value();
  }

  // Waits up to 15 s (hiding a window takes Wine 2 s without a window manager).
  ::testing::AssertionResult EndsWithExitCode0() {
    if (WaitForSingleObject(program_.hProcess, 15000) != WAIT_OBJECT_0)
      return ::testing::AssertionFailure() << "it did not end";
    DWORD code = 1;
    GetExitCodeProcess(program_.hProcess, &code);
    if (code != 0) return ::testing::AssertionFailure() << "it ended with code " << code;
    return ::testing::AssertionSuccess();
  }

  bool Running() const { return WaitForSingleObject(program_.hProcess, 0) == WAIT_TIMEOUT; }

  // Whether a window titled 信息： (a notice of the program's) is showing.
  bool NoticeShowing() {
    return !RunOnHost(
                "xdotool search --onlyvisible --name '^\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A$'")
                .value_or("")
                .empty();
  }

  PROCESS_INFORMATION program_{};
};

// A control's text, read across processes; nothing when its window does not
// answer within 5 s.
std::optional<std::wstring> ControlText(int id) {
  HWND window = FindWindowW(L"VelmoraMainWindow", L"Velmora");
  wchar_t text[512] = {};
  DWORD_PTR copied = 0;
  if (!window ||
      !SendMessageTimeoutW(GetDlgItem(window, id), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 5000, &copied))
    return std::nullopt;
  return text;
}

// Sets a control's text across processes; false when its window does not
// answer within 5 s.
bool SetControlText(int id, const wchar_t* text) {
  HWND window = FindWindowW(L"VelmoraMainWindow", L"Velmora");
  DWORD_PTR result = 0;
  return window &&
         SendMessageTimeoutW(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, 5000, &result);
}

// Waits up to 5 s for a stand-in's first request.
void WaitForARequest(const LoopbackServer& server) {
  WaitUntil([&] { return server.RequestCount() > 0; }, 5000);
}

// The text of the program's output box, read across processes.
std::wstring OutputBoxText() {
  HWND window = FindWindowW(L"VelmoraMainWindow", L"Velmora");
  wchar_t text[512] = {};
  if (window)
    SendMessageW(GetDlgItem(window, kOutputBoxId), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

TEST_F(VelmoraWineProcessTest, KeyboardUserResolvesTheExampleLinkAndOpensTheAddress) {
  RecordingOpener opener;
  ASSERT_FALSE(opener.directory().empty()) << "the test run names no recording opener";
  LoopbackServer page(LoopbackServer::Reply(UpdatePage("1.0")), kUpdatePagePort);
  LoopbackServer service(
      LoopbackServer::Reply(
          R"({"code":200,"msg":"success","data":{"url":"http://127.0.0.1/x.mp3"}})"),
      kServicePort);
  ASSERT_TRUE(StartProgram());
  std::string window = WaitForWindow("Velmora");
  ASSERT_FALSE(window.empty()) << "the window did not appear";
  WaitForARequest(page);  // the update check has run, the window is idle

  // The input box holds the example link and has the focus: Tab, Tab and
  // Space press 解析.
  ASSERT_TRUE(PressKeysIn(window, "Tab Tab space"));
  WaitForARequest(service);
  ASSERT_EQ(service.RequestCount(), 1);
  EXPECT_EQ(service.Requests()[0].line,
            "GET /api/v1/www/music/playUrl?mid=215257&type=dabai HTTP/1.1");
  EXPECT_TRUE(WaitUntil([] { return OutputBoxText() == L"http://127.0.0.1/x.mp3"; }, 5000))
      << "output box";

  // Three more Tabs reach 浏览器打开下载, which hands the output box over.
  ASSERT_TRUE(PressKeysIn(window, "Tab Tab Tab space"));
  std::vector<std::string> opened = opener.Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://127.0.0.1/x.mp3");
  EXPECT_FALSE(NoticeShowing());
  ASSERT_TRUE(PressKeysIn(window, "Escape"));
  EXPECT_TRUE(EndsWithExitCode0());
  EXPECT_EQ(opener.Opened(1).size(), 1u);
}

TEST_F(VelmoraWineProcessTest, SameVersionStaysQuietAndEscapeEndsTheProgram) {
  RecordingOpener opener;
  ASSERT_FALSE(opener.directory().empty()) << "the test run names no recording opener";
  LoopbackServer page(LoopbackServer::Reply(UpdatePage("1.0")), kUpdatePagePort);
  ASSERT_TRUE(StartProgram());
  std::string window = WaitForWindow("Velmora");
  ASSERT_FALSE(window.empty()) << "the window did not appear";
  WaitForARequest(page);
  EXPECT_EQ(page.RequestCount(), 1);  // checked once, found the same version
  EXPECT_TRUE(Running());
  EXPECT_FALSE(NoticeShowing());
  ASSERT_TRUE(PressKeysIn(window, "Escape"));
  EXPECT_TRUE(EndsWithExitCode0());
  EXPECT_TRUE(opener.Opened(0).empty());
}

TEST_F(VelmoraWineProcessTest, AnotherPublishedVersionIsAnnouncedOpenedAndEndsTheProgram) {
  RecordingOpener opener;
  ASSERT_FALSE(opener.directory().empty()) << "the test run names no recording opener";
  LoopbackServer page(LoopbackServer::Reply(UpdatePage("1.1")), kUpdatePagePort);
  ASSERT_TRUE(StartProgram());

  std::string notice = WaitForWindow("\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A");  // 信息：
  ASSERT_FALSE(notice.empty()) << "no update notice appeared";
  EXPECT_TRUE(Running());  // it waits for the user
  ASSERT_TRUE(PressKeysIn(notice, "Return"));

  ASSERT_TRUE(EndsWithExitCode0());
  std::vector<std::string> opened = opener.Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://127.0.0.1/download");
  EXPECT_EQ(page.RequestCount(), 1);
}

// Esc while a network wait has stalled: the program ends at once, with code
// 0, whatever the blocked transfer is doing. The update page keeps sending,
// so the check alone would last longer than the bound here: only Esc
// explains an exit after one request.
TEST_F(VelmoraWineProcessTest, EscapeDuringAStalledWaitEndsTheProgram) {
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
    ASSERT_FALSE(opener.directory().empty()) << "the test run names no recording opener";
    LoopbackServer page(c.pageStalls ? LoopbackServer::Handler(trickling)
                                     : LoopbackServer::Reply(UpdatePage("1.0")),
                        kUpdatePagePort);
    LoopbackServer service(silent, kServicePort);
    ASSERT_TRUE(StartProgram());
    std::string window = WaitForWindow("Velmora");
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    WaitForARequest(page);
    if (!c.pageStalls) {
      ASSERT_TRUE(PressKeysIn(window, "Tab Tab space"));
      WaitForARequest(service);
      ASSERT_EQ(service.RequestCount(), 1);
    }
    ASSERT_TRUE(Running());
    EXPECT_FALSE(NoticeShowing());
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PressKeysIn(window, "Escape"));
    // Generous against the goal of a second, well below any time-out of the
    // waits and the check alone: hiding the window takes Wine 2 s without a
    // window manager, and xdotool starts through a shell.
    EXPECT_EQ(WaitForSingleObject(program_.hProcess, 6000), WAIT_OBJECT_0) << "it did not end";
    RecordProperty(std::string(c.wait) + "_exit_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count()));
    EXPECT_TRUE(EndsWithExitCode0());
    EXPECT_EQ(page.RequestCount(), 1) << "the check went on after Esc";
    EXPECT_TRUE(opener.Opened(0).empty());
    StopProgram();
  }
}

// The test build's player never finishes an open of an address ending in
// /stall.mp3 (stalling_mci_send_string.cpp), as an open on a server that
// never answers may not on Windows: the window keeps handling its messages,
// its timer ticks, and Esc ends the program at once with code 0.
TEST_F(VelmoraWineProcessTest, StuckPlayerOpenLeavesTheWindowLiveAndEscapeEndsTheProgram) {
  HANDLE stalled = CreateEventW(nullptr, TRUE, FALSE, L"VelmoraTestMciOpenStalled");
  ASSERT_TRUE(stalled);
  ResetEvent(stalled);
  LoopbackServer page(LoopbackServer::Reply(UpdatePage("1.0")), kUpdatePagePort);
  ASSERT_TRUE(StartProgram());
  std::string window = WaitForWindow("Velmora");
  ASSERT_FALSE(window.empty()) << "the window did not appear";
  WaitForARequest(page);
  ASSERT_TRUE(SetControlText(kOutputBoxId, L"http://127.0.0.1:9/stall.mp3"));

  // From the input box, four Tabs reach 在线播放.
  ASSERT_TRUE(PressKeysIn(window, "Tab Tab Tab Tab space"));
  ASSERT_EQ(WaitForSingleObject(stalled, 10000), WAIT_OBJECT_0) << "the open did not start";
  CloseHandle(stalled);
  // The timer rewrites the time read-out once a second.
  ASSERT_TRUE(SetControlText(kTimeLabelId, L"x")) << "the window does not answer";
  EXPECT_TRUE(WaitUntil([] { return ControlText(kTimeLabelId).value_or(L"x") != L"x"; }, 5000))
      << "the timer did not tick";

  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(PressKeysIn(window, "Escape"));
  // Generous against the goal of a second: hiding the window takes Wine 2 s
  // without a window manager, and xdotool starts through a shell.
  EXPECT_EQ(WaitForSingleObject(program_.hProcess, 6000), WAIT_OBJECT_0) << "it did not end";
  RecordProperty("stuck_open_exit_ms",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now() - start)
                                      .count()));
  EXPECT_TRUE(EndsWithExitCode0());
}

}  // namespace
}  // namespace velmora
