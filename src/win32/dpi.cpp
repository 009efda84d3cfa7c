/*
 * Answers DPI questions on Win32. Each per-DPI user32 call is looked up by name once, in a static
 * on first use. When that call is absent or fails, the code falls back to the system-wide call and
 * SystemDpi. ScaleToDpi turns lengths at 96 dpi into pixels, and the size and font calls build on
 * it.
 */
#include "win32/dpi.h"

#include "text/library_symbols.h"

namespace velmora {
namespace {

// user32's export, or nullptr where this Windows (or Wine) lacks it.
template <typename Function>
Function User32Export(const char* name) {
  return SymbolOf<Function>(LoadedLibrary("user32.dll"), name);
}

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiCall = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

}  // namespace

UINT SystemDpi() {
  HDC screen = GetDC(nullptr);
  // With no screen DC, or an answer of 0, the result is kBaseDpi.
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

int ScaleToDpi(int length, UINT dpi) {
  // MulDiv rounds to the nearest pixel: 7 at 120 dpi is 8.75, so 9; 10 at 144 dpi is 15.
  return MulDiv(length, static_cast<int>(dpi), static_cast<int>(kBaseDpi));
}

UINT WindowDpi(HWND window) {
  static const auto getDpiForWindow = User32Export<GetDpiForWindowCall>("GetDpiForWindow");
  // An answer of 0 from GetDpiForWindow is treated like a missing call.
  const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
  return dpi > 0 ? dpi : SystemDpi();
}

SIZE OuterSizeForClient(SIZE client, DWORD style, DWORD exStyle, UINT dpi) {
  static const auto adjustForDpi =
      User32Export<AdjustWindowRectExForDpiCall>("AdjustWindowRectExForDpi");
  RECT rect{0, 0, client.cx, client.cy};
  // With client 0×0, as OuterSize passes, the result is the frame alone: borders plus title bar.
  if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, dpi)) {
    // The frame at the system DPI, the only one there is without the call.
    rect = RECT{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  }
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

HFONT MessageFontForDpi(UINT dpi, int pixelHeight) {
  static const auto parametersForDpi =
      User32Export<SystemParametersInfoForDpiCall>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  const bool atDpi = parametersForDpi &&
                     parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
  if (!atDpi) {
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
      return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The system's metrics are at the system DPI.
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi),
                                            static_cast<int>(SystemDpi()));
  }
  // A negative height asks for the character height rather than the cell height: 12 at 120 dpi
  // gives -15.
  if (pixelHeight > 0) metrics.lfMessageFont.lfHeight = -ScaleToDpi(pixelHeight, dpi);
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace velmora
