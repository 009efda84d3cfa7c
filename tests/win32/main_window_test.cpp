// The Win32 main window, real controls on a real display (Wine and Xvfb in
// this build's test run).

#include "win32/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cwctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win32/message_box.h"
#include "../app/expected_controls.h"
#include "loopback_server.h"
#include "recording_opener.h"
#include "running_under_wine.h"
#include "text/charset.h"
#include "update/wait_pumping.h"
#include "window_fixture.h"
#include "win32_window_pump.h"

namespace velmora {
namespace {

using test::PumpUntil;
using test::WindowText;

using test::RecordingOpener;
using Id = Win32MainWindow::ControlId;

void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

// The grey hint an empty edit box shows (common controls 6 only); with no
// hint set the message fails and the buffer stays empty.
std::wstring CueBanner(HWND edit) {
  wchar_t banner[256] = {};
  SendMessageW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(banner), 256);
  return banner;
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring Wide(const char8_t* utf8) {
  const char* bytes = reinterpret_cast<const char*>(utf8);
  int units = MultiByteToWideChar(CP_UTF8, 0, bytes, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes, -1, wide.data(), units);
  wide.resize(static_cast<std::size_t>(units) - 1);
  return wide;
}

const wchar_t* Win32ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEditBox:
      return L"Edit";
    case ControlKind::kButton:
      return L"Button";
    case ControlKind::kLabel:
    case ControlKind::kHint:
    case ControlKind::kPicture:
      return L"Static";
    case ControlKind::kSlider:
      return L"msctls_trackbar32";
  }
  return L"";
}

class Win32MainWindowTest : public test::Win32WindowTest {
 protected:
  // Where a control stands in the client area.
  static RECT Place(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  }
};

TEST_F(Win32MainWindowTest, WindowHasItsCaptionSizeAndFixedFrame) {
  auto window = Open();
  HWND handle = window->handle();
  EXPECT_EQ(WindowText(handle), L"Velmora");
  RECT outer;
  ASSERT_TRUE(GetWindowRect(handle, &outer));
  EXPECT_EQ(outer.right - outer.left, 459);
  EXPECT_EQ(outer.bottom - outer.top, 326);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 459) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 326) / 2);

  LONG style = GetWindowLongW(handle, GWL_STYLE);
  EXPECT_FALSE(style & WS_THICKFRAME) << "resizable";
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);

  RECT client;
  GetClientRect(handle, &client);
  for (HWND child = GetWindow(handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT place = Place(child);
    EXPECT_LE(place.left + place.right, client.right) << GetDlgCtrlID(child);
    EXPECT_LE(place.top + place.bottom, client.bottom) << GetDlgCtrlID(child);
  }
}

TEST_F(Win32MainWindowTest, ControlsStandAtTheirPlaces) {
  auto window = Open();
  HWND child = GetWindow(window->handle(), GW_CHILD);
  for (const test::ExpectedControl& c : test::kExpectedControls) {
    SCOPED_TRACE(c.name);
    // Created in the table's order, with nothing in between.
    EXPECT_EQ(GetDlgCtrlID(child), c.id);
    if (child) child = GetWindow(child, GW_HWNDNEXT);
    HWND control = window->Control(c.id);
    if (!control) {
      ADD_FAILURE() << "no control " << c.id;
      continue;
    }
    EXPECT_EQ(ClassName(control), Win32ClassOf(c.kind));
    RECT place = Place(control);
    EXPECT_EQ(place.left, c.left);
    EXPECT_EQ(place.top, c.top);
    EXPECT_EQ(place.right, c.width);
    EXPECT_EQ(place.bottom, c.height);
    EXPECT_EQ(WindowText(control), Wide(c.content));
    EXPECT_EQ((GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) != 0, c.tabStop);
    EXPECT_TRUE(IsWindowVisible(control));
  }
  EXPECT_EQ(child, nullptr);

  for (Id edit : {Id::kInput, Id::kOutput}) {
    LONG style = GetWindowLongW(window->Control(edit), GWL_STYLE);
    EXPECT_FALSE(style & (ES_MULTILINE | WS_HSCROLL | WS_VSCROLL | ES_READONLY)) << edit;
    EXPECT_TRUE(GetWindowLongW(window->Control(edit), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << edit;
  }

  // The picture: the 418 x 84 hint, stretched over the 440 x 88 box.
  HWND picture = window->Control(Id::kPicture);
  EXPECT_TRUE(GetWindowLongW(picture, GWL_STYLE) & SS_REALSIZECONTROL);
  auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_TRUE(GetObjectW(bitmap, sizeof(info), &info));
  EXPECT_EQ(info.bmWidth, 418);
  EXPECT_EQ(info.bmHeight, 84);

  HWND slider = window->Control(Id::kSlider);
  EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0), 1);
  EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0), 100);
  EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 1);
  EXPECT_EQ(SendMessageW(slider, TBM_GETPAGESIZE, 0, 0), 5);
  EXPECT_EQ(SendMessageW(slider, TBM_GETLINESIZE, 0, 0), 1);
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

TEST_F(Win32MainWindowTest, TabVisitsTheButtonsAndEditBoxesOnly) {
  auto window = Open();
  SetFocus(window->Control(Id::kInput));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == window->Control(Id::kInput); }));
  std::vector<int> visited;
  for (int i = 0; i < 6; ++i) {
    HWND focus = GetFocus();
    visited.push_back(GetDlgCtrlID(focus));
    PostMessageW(focus, WM_KEYDOWN, VK_TAB, 0);
    PostMessageW(focus, WM_KEYUP, VK_TAB, 0xC0000001);
    PumpUntil([&] { return GetFocus() != focus; }, 2000);
  }
  std::vector<int> expected = {Id::kInput,  Id::kHomePageButton, Id::kParseButton,
                               Id::kOutput, Id::kPlayButton,     Id::kBrowserButton};
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), Id::kInput);  // and round again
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

TEST_F(Win32MainWindowTest, EscapeClosesTheWindow) {
  auto window = Open();
  HWND handle = window->handle();
  HWND input = window->Control(Id::kInput);
  SetFocus(input);
  PostMessageW(input, WM_KEYDOWN, VK_ESCAPE, 0);
  // Hiding a framed window without a window manager takes Wine about 2 s.
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(handle); }, 10000));
}

TEST_F(Win32MainWindowTest, EnterNeitherClicksNorCloses) {
  auto window = Open();
  HWND browser = window->Control(Id::kBrowserButton);
  SetFocus(browser);
  SetWindowTextW(window->Control(Id::kOutput), L"not an address");
  PostMessageW(browser, WM_KEYDOWN, VK_RETURN, 0);
  PumpFor(300);
  EXPECT_TRUE(IsWindow(window->handle()));
  EXPECT_EQ(GetFocus(), browser);
  // A click would have said that the box holds no web address.
  EXPECT_TRUE(TakeRecordedMessageBoxes().empty());
}

TEST_F(Win32MainWindowTest, TimerReplacesTheTimeLabelWithinASecond) {
  auto window = Open();
  HWND label = window->Control(Id::kTimeLabel);
  EXPECT_TRUE(PumpUntil([&] { return WindowText(label) != Wide(u8"标签"); }, 2500));
  EXPECT_EQ(WindowText(label), Wide(u8"总时间:   -  00:00"));
}

TEST_F(Win32MainWindowTest, OnlyTheUsersSliderMovesSeek) {
  auto window = Open();
  HWND slider = window->Control(Id::kSlider);
  SendMessageW(window->Control(Id::kPlayButton), BM_CLICK, 0, 0);  // length 200 s
  ASSERT_EQ(player_.opened.size(), 1u);
  player_.plays.clear();

  window->SetSliderPosition(50);  // as the timer does
  window->SetSliderPosition(500);
  EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 100);
  window->SetSliderPosition(50);
  EXPECT_TRUE(player_.plays.empty());

  // Keys as the trackbar gets them: each moves it and seeks once; the key's
  // release ends the move and seeks no further.
  struct Move {
    WPARAM key;
    int position;
  } moves[] = {
      {VK_RIGHT, 51}, {VK_LEFT, 50}, {VK_NEXT, 55}, {VK_PRIOR, 50}, {VK_END, 100}, {VK_HOME, 1},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.key);
    player_.plays.clear();
    SendMessageW(slider, WM_KEYDOWN, m.key, 0);
    SendMessageW(slider, WM_KEYUP, m.key, 0xC0000001);
    EXPECT_EQ(player_.plays, std::vector<int>{m.position * 2000});  // p % of 200 000 ms
  }

  // A click on the track right of the thumb: one page step.
  RECT channel;
  SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  int middle = (channel.top + channel.bottom) / 2;
  player_.plays.clear();
  SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(channel.right - 4, middle));
  SendMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(channel.right - 4, middle));
  EXPECT_EQ(player_.plays.size(), 1u);
  EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 6);

  // A drag: every step seeks, and so does the release.
  window->SetSliderPosition(1);
  player_.plays.clear();
  RECT thumb;
  SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  int y = (thumb.top + thumb.bottom) / 2;
  SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((thumb.left + thumb.right) / 2, y));
  for (int x : {60, 120, 180}) SendMessageW(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(180, y));
  EXPECT_GE(player_.plays.size(), 4u);
  int position = static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
  EXPECT_GT(position, 50);
  ASSERT_FALSE(player_.plays.empty());
  EXPECT_EQ(player_.plays.back(), position * 2000);
}

TEST_F(Win32MainWindowTest, EmptyInputShowsTheNoticeOnly) {
  auto window = Open(Text("127.0.0.1:9"));
  SetWindowTextW(window->Control(Id::kInput), L"");
  SetWindowTextW(window->Control(Id::kOutput), L"kept");
  SendMessageW(window->Control(Id::kParseButton), BM_CLICK, 0, 0);

  auto shown = TakeRecordedMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, Wide(u8"请输入酷我音乐的音乐ID或音乐链接"));
  EXPECT_EQ(shown[0].caption, Wide(u8"信息："));
  EXPECT_EQ(shown[0].owner, nullptr);
  EXPECT_EQ(shown[0].style, static_cast<UINT>(MB_OK | MB_TASKMODAL));
  EXPECT_EQ(WindowText(window->Control(Id::kOutput)), L"kept");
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

// A window that hands what its browser buttons open to the test.
class OpeningRecorded : public Win32MainWindow {
 public:
  using Win32MainWindow::Win32MainWindow;
  void ShellOpen(const Text& address) override { opened.push_back(address); }
  std::vector<Text> opened;
};

// However long the answer's or the user's address, the box holds all of it
// and 按钮3 hands all of it on. (No opener takes a command line this long,
// hence the recording window.)
TEST_F(Win32MainWindowTest, AMegabyteAddressStaysWholeFromTheAnswerToTheOpener) {
  const std::string address = "http://127.0.0.1/" + std::string(1 << 20, 'a');
  test::LoopbackServer service(
      test::LoopbackServer::Reply(R"({"code":200,"data":{"url":")" + address + R"("}})"));
  OpeningRecorded window(AppConfig{Text("127.0.0.1:" + std::to_string(service.port())),
                                   Text("http://127.0.0.1:9/velmora")},
                         player_);
  ASSERT_TRUE(window.Create());
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == window.handle(); }));
  SetWindowTextW(window.Control(Id::kInput), L"215257");
  SendMessageW(window.Control(Id::kParseButton), BM_CLICK, 0, 0);
  EXPECT_EQ(static_cast<std::size_t>(GetWindowTextLengthW(window.Control(Id::kOutput))),
            address.size());

  SendMessageW(window.Control(Id::kBrowserButton), BM_CLICK, 0, 0);
  ASSERT_EQ(window.opened.size(), 1u);
  EXPECT_EQ(window.opened[0].bytes().size(), address.size());
  EXPECT_TRUE(window.opened[0].bytes() == address) << "the opened address differs";

  // What the user pastes meets the edit control's limit (WM_SETTEXT does
  // not): replacing the selection is what a paste does.
  HWND output = window.Control(Id::kOutput);
  SetWindowTextW(output, L"");
  const std::wstring pasted(address.begin(), address.end());
  SendMessageW(output, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(pasted.c_str()));
  EXPECT_EQ(static_cast<std::size_t>(GetWindowTextLengthW(output)), address.size());
  SendMessageW(window.Control(Id::kBrowserButton), BM_CLICK, 0, 0);
  ASSERT_EQ(window.opened.size(), 2u);
  EXPECT_TRUE(window.opened[1].bytes() == address) << "the opened address differs";
  EXPECT_TRUE(TakeRecordedMessageBoxes().empty());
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
