// The baseline: a bare Win32 window that shows what Velmora's window shows at
// start, at the screen's scale: the same controls at the same places, with
// the same captions, fonts, input text, slider and picture, built from the
// same resources (icon and the manifest's common controls 6 and DPI
// awareness). The places, captions and picture come from window_layout.h,
// each control's class and styles from control_class.h, and the pixels from
// those built into the program; the picture is made by the same
// GDI resampling, so the ratio measures what Velmora's window adds beyond
// showing the same. It does what startup_app_win32 does up to the shown
// window, then reports and ends.

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <string>

#include "app/hint_pixels.h"
#include "app/window_layout.h"
#include "shown_win32.h"
#include "text/wide_text.h"
#include "win32/control_class.h"
#include "win32/hint_bitmap.h"

namespace {

using velmora::ControlKind;
using velmora::ControlLayout;

constexpr UINT kShownMessage = WM_APP + 1;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

LRESULT CALLBACK BareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static bool painted = false;
  if (message == WM_PAINT && !painted) {
    LRESULT result = DefWindowProcW(window, message, wParam, lParam);
    painted = true;
    PostMessageW(window, kShownMessage, 0, 0);
    return result;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// A length at 96 dpi at the screen's dpi, as Velmora rounds it.
int Scaled(int length, int dpi) { return MulDiv(length, dpi, 96); }

}  // namespace

int main() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // Wine has one scale for the whole screen: the system's.
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);

  // At 100 % the outer size is the layout's; at other scales the client
  // area scales and the frame is drawn around it.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
  RECT outer{0, 0, Scaled(velmora::kOuterWidth - frameWidth, dpi),
             Scaled(velmora::kOuterHeight - frameHeight, dpi)};
  AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;

  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = BareWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"BareWindow";
  RegisterClassExW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Velmora", kWindowStyle,
                                (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;

  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  metrics.lfMessageFont.lfHeight = -Scaled(velmora::kSmallFontHeight, dpi);
  HFONT smallFont = CreateFontIndirectW(&metrics.lfMessageFont);
  for (const ControlLayout& layout : velmora::kControls) {
    const velmora::Win32ControlClass bare = velmora::ControlClassOf(layout.kind);
    const velmora::ControlPlace& place = layout.place;
    HWND control = CreateWindowExW(
        bare.exStyle, bare.name, velmora::Utf8ToWide(layout.caption).c_str(),
        WS_CHILD | WS_VISIBLE | bare.style, Scaled(place.left, dpi), Scaled(place.top, dpi),
        Scaled(place.width, dpi), Scaled(place.height, dpi), window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT,
                 reinterpret_cast<WPARAM>(layout.kind == ControlKind::kHint ? smallFont : font),
                 FALSE);
  }
  // What the input box shows for the service www.kuwo.cn.
  SetWindowTextW(GetDlgItem(window, velmora::kInput), L"https://www.kuwo.cn/play_detail/215257");
  const velmora::HintPixels hint = velmora::HintPicturePixels();
  SendMessageW(GetDlgItem(window, velmora::kPicture), STM_SETIMAGE, IMAGE_BITMAP,
               reinterpret_cast<LPARAM>(velmora::OpaqueBitmap(
                   hint, SIZE{Scaled(hint.width, dpi), Scaled(hint.height, dpi)},
                   GetSysColor(COLOR_BTNFACE))));
  HWND slider = GetDlgItem(window, velmora::kSlider);
  SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(1, 100));
  SendMessageW(slider, TBM_SETPAGESIZE, 0, 5);
  SendMessageW(slider, TBM_SETTICFREQ, 1, 0);
  SendMessageW(slider, TBM_SETPOS, TRUE, 1);
  SetFocus(GetDlgItem(window, velmora::kInput));
  SetTimer(window, 1, 1000, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);

  if (!velmora::bench::PumpUntilShown(window, kShownMessage)) return 1;
  velmora::bench::ReportShownAndExit();
}
