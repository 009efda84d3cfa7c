// The Win32 window's own, real controls on a real display (Wine and Xvfb in
// this build's test run): what the shared window suite (tests/app) leaves to
// each toolkit, common controls 6, the keys inside a pause, the output box's
// cue banner, the update notice and the browser buttons through Wine's
// opener.

#include "win32/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "action_window.h"
#include "recording_opener.h"
#include "running_under_wine.h"
#include "text/charset.h"
#include "text/wide_text.h"
#include "update/wait_pumping.h"
#include "win32/message_box.h"
#include "window_fixture.h"
#include "window_pump.h"

namespace velmora {
namespace {

using test::PumpUntil;
using test::WindowText;

using test::RecordingOpener;
using Id = Win32MainWindow::ControlId;

// The grey hint an empty edit box shows (common controls 6 only); with no
// hint set the message fails and the buffer stays empty.
std::wstring CueBanner(HWND edit) {
  wchar_t banner[256] = {};
  SendMessageW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(banner), 256);
  return banner;
}

std::wstring Wide(const char8_t* utf8) { return Utf8ToWide(reinterpret_cast<const char*>(utf8)); }

using Win32MainWindowTest = test::Win32WindowTest;

// What the shared table leaves to each toolkit: the edit boxes' and the
// trackbar's styles.
TEST_F(Win32MainWindowTest, EditBoxesAndTrackbarCarryTheirStyles) {
  auto window = Open();
  for (Id edit : {Id::kInput, Id::kOutput}) {
    LONG style = GetWindowLongW(window->Control(edit), GWL_STYLE);
    EXPECT_FALSE(style & (ES_MULTILINE | WS_HSCROLL | WS_VSCROLL | ES_READONLY)) << edit;
    EXPECT_TRUE(GetWindowLongW(window->Control(edit), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << edit;
  }

  HWND slider = window->Control(Id::kSlider);
  LONG sliderStyle = GetWindowLongW(slider, GWL_STYLE);
  EXPECT_TRUE(sliderStyle & TBS_AUTOTICKS);
  EXPECT_FALSE(sliderStyle & (TBS_VERT | TBS_TOP | TBS_BOTH | TBS_NOTICKS | WS_BORDER));
  // A tick at every unit: 98 between the two ends.
  EXPECT_EQ(SendMessageW(slider, TBM_GETNUMTICS, 0, 0), 100);
}

// The manifest in the resources asks for common controls 6 (the trackbar's
// look and the controls' themes come from them): comctl32 then comes from the
// side-by-side assembly, not from the system folder.
TEST_F(Win32MainWindowTest, CommonControlsSixAreInUse) {
  auto window = Open();
  HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(controls, nullptr);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(controls, path, MAX_PATH);
  std::wstring lower(path);
  for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
  EXPECT_NE(lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
            std::wstring::npos)
      << std::string(lower.begin(), lower.end());
}

// The update check's pauses and a request's event processing take messages
// off the queue in loops of their own: the keys keep their meaning there.
TEST_F(Win32MainWindowTest, TabAndEscapeWorkInsideAPause) {
  auto window = Open();
  HWND handle = window->handle();
  HWND input = window->Control(Id::kInput);
  SetFocus(input);
  PostMessageW(input, WM_KEYDOWN, VK_TAB, 0);
  WaitPumping(300);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), Id::kHomePageButton);
  PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
  WaitPumping(300);
  // Hiding a framed window without a window manager takes Wine about 2 s.
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(handle); }, 10000));
}

TEST_F(Win32MainWindowTest, EnterNeitherClicksNorCloses) {
  auto window = Open();
  HWND browser = window->Control(Id::kBrowserButton);
  SetFocus(browser);
  SetWindowTextW(window->Control(Id::kOutput), L"not an address");
  PostMessageW(browser, WM_KEYDOWN, VK_RETURN, 0);
  // Handled once a message posted after it has run, and one posted from
  // there: whatever the key made the window post in turn comes first.
  ActionWindow after;
  bool handled = false;
  after.Post([&] { after.Post([&] { handled = true; }); });
  ASSERT_TRUE(PumpUntil([&] { return handled; }, 10000));
  EXPECT_TRUE(IsWindow(window->handle()));
  EXPECT_EQ(GetFocus(), browser);
  // A click would have said that the box holds no web address.
  EXPECT_TRUE(TakeRecordedMessageBoxes().empty());
}

// Why a resolution came back empty goes into the output box's cue banner,
// never into its text, and a later hint replaces it.
TEST_F(Win32MainWindowTest, OutputPlaceholderIsTheCueBannerOnly) {
  auto window = Open(Text("127.0.0.1:9"));
  HWND output = window->Control(Id::kOutput);
  EXPECT_EQ(CueBanner(output), L"");
  window->SetOutputPlaceholder(GbkText(u8"返回结果中没有播放地址"));
  EXPECT_EQ(CueBanner(output), Wide(u8"返回结果中没有播放地址"));
  EXPECT_EQ(WindowText(output), L"");
  window->SetOutputPlaceholder(Text());
  EXPECT_EQ(CueBanner(output), L"");

  // No service on that port: the box stays empty and says why.
  SetWindowTextW(window->Control(Id::kInput), L"215257");
  SendMessageW(window->Control(Id::kParseButton), BM_CLICK, 0, 0);
  EXPECT_EQ(WindowText(output), L"");
  EXPECT_EQ(CueBanner(output), Wide(u8"711 发送请求失败!"));
  EXPECT_TRUE(TakeRecordedMessageBoxes().empty());
}

TEST_F(Win32MainWindowTest, UpdateNoticeIsOwnedByTheWindowWithTheInformationIcon) {
  auto window = Open();
  window->ShowUpdateNotice(Text("x"));
  auto shown = TakeRecordedMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].owner, window->handle());
  EXPECT_EQ(shown[0].caption, Wide(u8"信息："));
  EXPECT_EQ(shown[0].style, 0x2040u);  // MB_OK | MB_ICONINFORMATION | MB_TASKMODAL
}

// The browser buttons reach the desktop's opener through ShellExecuteW; under
// Wine, winebrowser passes the address on to the host's xdg-open.
TEST_F(Win32MainWindowTest, BrowserButtonsOpenWebAddressesOnly) {
  if (!RunningUnderWine()) GTEST_SKIP() << "the recording opener stands behind Wine's winebrowser";
  RecordingOpener opener;
  ASSERT_FALSE(opener.directory().empty()) << "the test run names no recording opener";
  auto window = Open(Text("www.kuwo.cn"));
  HWND output = window->Control(Id::kOutput);
  HWND browser = window->Control(Id::kBrowserButton);
  // Refused first: had one gone out, it would have been recorded before the
  // addresses that follow.
  for (const char8_t* refused : {u8"", u8" http://127.0.0.1/x", u8"file:///etc/passwd",
                                 u8"http://127.0.0.1/a\" --new-window \"b"}) {
    SetWindowTextW(output, Wide(refused).c_str());
    SendMessageW(browser, BM_CLICK, 0, 0);
  }
  auto notices = TakeRecordedMessageBoxes();
  ASSERT_EQ(notices.size(), 4u);
  EXPECT_EQ(notices[0].text, Wide(u8"没有可打开的网址"));
  SetWindowTextW(output, Wide(u8"http://127.0.0.1/歌?a=1").c_str());
  SendMessageW(browser, BM_CLICK, 0, 0);
  std::vector<std::string> opened = opener.Opened(1);
  SendMessageW(window->Control(Id::kHomePageButton), BM_CLICK, 0, 0);
  opened = opener.Opened(2);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "http://127.0.0.1/\xE6\xAD\x8C?a=1");
  EXPECT_EQ(opened[1], "https://www.kuwo.cn/");  // winebrowser adds the slash after a bare host
}

}  // namespace
}  // namespace velmora
