// The baseline: a bare Win32 window of the same size and frame with the same
// controls, font, picture size, slider ticks and timer, built from the same
// resources (icon and the manifest's common controls 6). It does what
// startup_app_win32 does up to the shown window, then reports and ends.

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include "app/window_layout.h"
#include "shown_win32.h"

namespace {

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

struct BareClass {
  const wchar_t* name;
  DWORD style;
  DWORD exStyle;
  const wchar_t* caption;
};

BareClass ClassOf(velmora::ControlKind kind) {
  using velmora::ControlKind;
  switch (kind) {
    case ControlKind::kEditBox:
      return {WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, L"编辑框"};
    case ControlKind::kButton:
      return {WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON, 0, L"按钮"};
    case ControlKind::kLabel:
    case ControlKind::kHint:
      return {WC_STATICW, SS_LEFT, 0, L"标签"};
    case ControlKind::kPicture:
      return {WC_STATICW, SS_BITMAP | SS_REALSIZECONTROL, 0, L""};
    case ControlKind::kSlider:
      return {TRACKBAR_CLASSW, TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS, 0, L""};
  }
  return {};
}

// A white picture of the hint picture's size, 418 x 84.
HBITMAP WhitePicture(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(info.bmiHeader), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap) FillMemory(bits, static_cast<SIZE_T>((width * 3 + 3) & ~3) * height, 0xFF);
  return bitmap;
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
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
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Bare", kWindowStyle,
                                (GetSystemMetrics(SM_CXSCREEN) - velmora::kOuterWidth) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - velmora::kOuterHeight) / 2,
                                velmora::kOuterWidth, velmora::kOuterHeight, nullptr, nullptr,
                                instance, nullptr);
  if (!window) return 1;

  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  for (const velmora::ControlLayout& layout : velmora::kControls) {
    const BareClass bare = ClassOf(layout.kind);
    const velmora::ControlPlace& place = layout.place;
    HWND control = CreateWindowExW(
        bare.exStyle, bare.name, bare.caption, WS_CHILD | WS_VISIBLE | bare.style, place.left,
        place.top, place.width, place.height, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  SendMessageW(GetDlgItem(window, velmora::kPicture), STM_SETIMAGE, IMAGE_BITMAP,
               reinterpret_cast<LPARAM>(WhitePicture(418, 84)));
  HWND slider = GetDlgItem(window, velmora::kSlider);
  SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(1, 100));
  SendMessageW(slider, TBM_SETTICFREQ, 1, 0);
  SetFocus(GetDlgItem(window, velmora::kInput));
  SetTimer(window, 1, 1000, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);

  if (!velmora::bench::PumpUntilShown(window, kShownMessage)) return 1;
  velmora::bench::ReportShownAndExit();
}
