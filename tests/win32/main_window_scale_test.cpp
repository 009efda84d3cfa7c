// The Win32 window at every screen scale of the table (Wine and Xvfb in this
// build's test run). Wine takes its DPI from LogPixels in the prefix's
// registry when a program starts: each scale runs in a child process started
// with it set.

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../app/decoded_hint.h"
#include "../app/window_scales.h"
#include "app/window_layout.h"
#include "loopback_server.h"
#include "png_image.h"
#include "self_run.h"
#include "win32/main_window.h"
#include "win32/message_box.h"
#include "window_fixture.h"
#include "window_pump.h"

namespace velmora {
namespace {

using test::PumpUntil;
using test::WindowText;

using test::kScreenScales;
using test::LoopbackServer;
using test::Scaled;
using Id = Win32MainWindow::ControlId;

// user32's export, or nullptr where it lacks it.
template <typename Function>
Function User32Export(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// Where a control stands in the client area: left, top, width, height.
RECT Place(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

UINT DpiOf(HWND window) {
  auto* getDpiForWindow = User32Export<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  return getDpiForWindow ? getDpiForWindow(window) : 0;
}

// The frame's share of the outer size of window at dpi.
SIZE FrameAt(HWND window, UINT dpi) {
  auto* adjust =
      User32Export<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  RECT rect{0, 0, 0, 0};
  if (adjust)
    adjust(&rect, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
           static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)), dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// The message font's height at dpi, as Windows gives it.
LONG MessageFontHeightAt(UINT dpi) {
  auto* parameters =
      User32Export<BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT)>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (!parameters || !parameters(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi))
    return 0;
  return metrics.lfMessageFont.lfHeight;
}

LONG FontHeight(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font.lfHeight;
}

// The size of control's caption in its own font, as the control lays it out
// within its width.
SIZE CaptionSize(HWND control, bool button) {
  RECT client;
  GetClientRect(control, &client);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  std::wstring caption = WindowText(control);
  RECT text{0, 0, client.right, 0};
  DrawTextW(dc, caption.c_str(), -1, &text,
            DT_CALCRECT | DT_NOPREFIX | (button ? DT_SINGLELINE : DT_WORDBREAK | DT_EXPANDTABS));
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {text.right - text.left, text.bottom - text.top};
}

// The hint picture as the decoder reads it, laid over the dialog colour:
// one channel value per colour, rows of BGR.
std::vector<double> DecodedHintOverTheDialog(const RgbaImage& image) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const double back[3] = {static_cast<double>(GetBValue(face)),
                          static_cast<double>(GetGValue(face)),
                          static_cast<double>(GetRValue(face))};
  std::vector<double> bgr;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    const double alpha = image.pixels[i + 3] / 255.0;
    for (int c = 0; c < 3; ++c)
      bgr.push_back(image.pixels[i + 2 - c] * alpha + back[c] * (1 - alpha));
  }
  return bgr;
}

// What the picture box shows is the decoded hint over the dialog colour,
// resampled to the box's bitmap: at 96 dpi pixel for pixel, at other scales
// close to a bilinear resampling of it on average. Filters differ at edges:
// GDI's HALFTONE against bilinear gave 1.4, 2.4 and 3.6 at 125, 150 and
// 200 % under Wine.
void ExpectPictureIsTheDecodedHint(HBITMAP picture, UINT dpi) {
  RgbaImage image = test::DecodedHintPicture();
  ASSERT_GT(image.width, 0) << "the decoder read no picture";
  const std::vector<double> want = DecodedHintOverTheDialog(image);
  BITMAP bitmap{};
  ASSERT_TRUE(GetObjectW(picture, sizeof(bitmap), &bitmap));
  const int width = bitmap.bmWidth, height = bitmap.bmHeight;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(info.bmiHeader), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> shown(static_cast<std::size_t>(width) * height * 4);
  HDC screen = GetDC(nullptr);
  const int rows =
      GetDIBits(screen, picture, 0, static_cast<UINT>(height), shown.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  ASSERT_EQ(rows, height);
  auto wantAt = [&](double x, double y, int c) {
    x = std::clamp(x, 0.0, image.width - 1.0);
    y = std::clamp(y, 0.0, image.height - 1.0);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
    auto at = [&](int px, int py) {
      return want[(static_cast<std::size_t>(py) * image.width + px) * 3 + c];
    };
    const double fx = x - x0, fy = y - y0;
    return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
           (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
  };
  double worst = 0, total = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        const double expected = wantAt((x + 0.5) * image.width / width - 0.5,
                                       (y + 0.5) * image.height / height - 0.5, c);
        const double difference =
            std::abs(shown[(static_cast<std::size_t>(y) * width + x) * 4 + c] - expected);
        worst = std::max(worst, difference);
        total += difference;
      }
  const double mean = total / (3.0 * width * height);
  std::printf("[measured] picture at %u dpi: mean difference %.2f, largest %.0f\n", dpi, mean,
              worst);
  if (dpi == 96) {
    EXPECT_LE(worst, 1) << "the picture at 100 % is not the decoded one";
  } else {
    EXPECT_LE(mean, 6) << "the picture is not the decoded one resampled";
  }
}

// Every control at its 96-dpi place scaled to dpi, in fonts for dpi that its
// caption fits, and the hint picture scaled to dpi.
void ExpectControlsAt(const Win32MainWindow& window, UINT dpi) {
  const int at = static_cast<int>(dpi);
  for (const ControlLayout& expected : kControls) {
    SCOPED_TRACE(expected.name);
    HWND control = window.Control(expected.id);
    EXPECT_NE(control, nullptr);
    if (!control) continue;
    RECT place = Place(control);
    EXPECT_NEAR(place.left, Scaled(expected.place.left, at), 1);
    EXPECT_NEAR(place.top, Scaled(expected.place.top, at), 1);
    EXPECT_NEAR(place.right, Scaled(expected.place.width, at), 1);
    EXPECT_NEAR(place.bottom, Scaled(expected.place.height, at), 1);
    if (expected.caption.empty()) continue;
    // A push button's frame takes a few pixels at each side.
    wchar_t windowClass[16] = {};
    GetClassNameW(control, windowClass, 16);
    const bool button = std::wstring(windowClass) == L"Button";
    const int frame = button ? Scaled(3, at) : 0;
    SIZE caption = CaptionSize(control, button);
    EXPECT_LE(caption.cx, place.right - 2 * frame) << "caption wider than its control";
    EXPECT_LE(caption.cy, place.bottom - 2 * frame) << "caption taller than its control";
  }

  LONG messageFont = MessageFontHeightAt(dpi);
  ASSERT_NE(messageFont, 0) << "no SystemParametersInfoForDpi";
  EXPECT_EQ(FontHeight(window.Control(Id::kParseButton)), messageFont);
  EXPECT_EQ(FontHeight(window.Control(Id::kOutputLabel)), -Scaled(10, at));

  auto picture = reinterpret_cast<HBITMAP>(
      SendMessageW(window.Control(Id::kPicture), STM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP bitmap{};
  ASSERT_TRUE(GetObjectW(picture, sizeof(bitmap), &bitmap));
  EXPECT_NEAR(bitmap.bmWidth, Scaled(418, at), 1);
  EXPECT_NEAR(bitmap.bmHeight, Scaled(84, at), 1);
  ExpectPictureIsTheDecodedHint(picture, dpi);
}

// The client area at 96 dpi: the 459 x 326 outer size less the frame.
SIZE BaseClient(HWND window) {
  SIZE frame = FrameAt(window, 96);
  return {kOuterWidth - frame.cx, kOuterHeight - frame.cy};
}

// LogPixels in the prefix's registry (Wine reads it when a program starts),
// put back as it was on leaving.
class ScopedLogPixels {
 public:
  explicit ScopedLogPixels(DWORD dpi) {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr) != ERROR_SUCCESS)
      return;
    DWORD size = sizeof(old_);
    had_ = RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_),
                            &size) == ERROR_SUCCESS;
    set_ = RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                          sizeof(dpi)) == ERROR_SUCCESS;
  }
  ~ScopedLogPixels() {
    if (!key_) return;
    if (had_)
      RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_),
                     sizeof(old_));
    else
      RegDeleteValueW(key_, L"LogPixels");
    RegCloseKey(key_);
  }
  ScopedLogPixels(const ScopedLogPixels&) = delete;
  ScopedLogPixels& operator=(const ScopedLogPixels&) = delete;
  bool set() const { return set_; }

 private:
  HKEY key_ = nullptr;
  DWORD old_ = 0;
  bool had_ = false;
  bool set_ = false;
};

using Win32WindowScaleTest = test::Win32WindowTest;

// Run by EveryScaleOfTheTable at each scale, and on its own at this
// process's scale (96 dpi in the test run).
TEST_F(Win32WindowScaleTest, WindowAtTheRequestedScale) {
  LoopbackServer service(LoopbackServer::Reply(
      R"({"code":200,"msg":"success","data":{"url":"http://127.0.0.1/x.mp3"}})"));
  auto window = Open(service);
  HWND handle = window->handle();
  const UINT dpi = DpiOf(handle);
  ASSERT_EQ(dpi, static_cast<UINT>(test::RequestedDpi())) << "the window runs at another DPI";
  const int at = static_cast<int>(dpi);

  // The manifest makes the process per-monitor aware (Wine reports v2 as
  // per monitor too).
  auto* threadContext = User32Export<HANDLE(WINAPI*)()>("GetThreadDpiAwarenessContext");
  auto* awareness = User32Export<int(WINAPI*)(HANDLE)>("GetAwarenessFromDpiAwarenessContext");
  ASSERT_TRUE(threadContext && awareness);
  EXPECT_EQ(awareness(threadContext()), 2);  // DPI_AWARENESS_PER_MONITOR_AWARE

  SIZE base = BaseClient(handle);
  RECT client, outer;
  GetClientRect(handle, &client);
  GetWindowRect(handle, &outer);
  EXPECT_NEAR(client.right, Scaled(base.cx, at), 1);
  EXPECT_NEAR(client.bottom, Scaled(base.cy, at), 1);
  SIZE frame = FrameAt(handle, dpi);
  EXPECT_EQ(outer.right - outer.left, client.right + frame.cx);
  EXPECT_EQ(outer.bottom - outer.top, client.bottom + frame.cy);
  ExpectControlsAt(*window, dpi);

  // A click where the parse button stands at this scale reaches it, and the
  // link resolves.
  SetWindowTextW(window->Control(Id::kInput), L"215257");
  const ControlPlace& parse = LayoutOf(kParseButton).place;
  POINT point{Scaled(parse.left + parse.width / 2, at), Scaled(parse.top + parse.height / 2, at)};
  HWND hit = ChildWindowFromPointEx(handle, point, CWP_SKIPINVISIBLE);
  ASSERT_EQ(hit, window->Control(Id::kParseButton));
  MapWindowPoints(handle, hit, &point, 1);
  SendMessageW(hit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
  SendMessageW(hit, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  EXPECT_TRUE(PumpUntil([&] { return service.RequestCount() == 1; }, 30000));
  EXPECT_TRUE(PumpUntil(
      [&] { return WindowText(window->Control(Id::kOutput)) == L"http://127.0.0.1/x.mp3"; },
      30000));
  EXPECT_TRUE(TakeRecordedMessageBoxes().empty());

  if (!HasFailure()) test::ReportDpi(at);
}

TEST_F(Win32WindowScaleTest, EveryScaleOfTheTable) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  const std::wstring wideReport =
      std::wstring(folder) + L"velmora-scale-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  const std::string report(wideReport.begin(), wideReport.end());
  for (const test::ScreenScale& scale : kScreenScales) {
    SCOPED_TRACE(scale.dpi);
    DeleteFileW(wideReport.c_str());
    ScopedLogPixels logPixels(static_cast<DWORD>(scale.dpi));
    ASSERT_TRUE(logPixels.set());
    EXPECT_EQ(test::RunSelf("Win32WindowScaleTest.WindowAtTheRequestedScale",
                            {{test::kScaleVariable, std::to_string(scale.dpi)},
                             {test::kReportVariable, report}}),
              0);
    EXPECT_EQ(test::ReportedDpi(report), scale.dpi) << "the run at this scale passed no checks";
  }
  DeleteFileW(wideReport.c_str());
}

// Moved to a monitor of another scale, the window takes the rectangle
// Windows suggests and lays itself out for the new DPI. (Wine has one DPI
// for every monitor and never sends this: the test sends it.)
TEST_F(Win32WindowScaleTest, DpiChangeTakesTheSuggestedRectangle) {
  LoopbackServer service(LoopbackServer::Reply("{}"));
  auto window = Open(service);
  HWND handle = window->handle();
  const UINT to = DpiOf(handle) == 144 ? 192 : 144;
  SIZE base = BaseClient(handle), frame = FrameAt(handle, to);
  const int at = static_cast<int>(to);
  RECT suggested{30, 20, 30 + Scaled(base.cx, at) + frame.cx, 20 + Scaled(base.cy, at) + frame.cy};
  SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
  RECT outer;
  GetWindowRect(handle, &outer);
  EXPECT_EQ(outer.left, suggested.left);
  EXPECT_EQ(outer.top, suggested.top);
  EXPECT_EQ(outer.right, suggested.right);
  EXPECT_EQ(outer.bottom, suggested.bottom);
  ExpectControlsAt(*window, to);
}

}  // namespace
}  // namespace velmora
