#pragma once
// The screen scale on Win32. Windows 10 gives each monitor its own dots per
// inch and per-DPI variants of the metric calls; older Windows and Wine
// builds without those calls have one system-wide DPI. Each call here uses
// the per-monitor form where user32 exports it, looked up at run time, and
// the system-wide one elsewhere. Lengths are laid out at 96 dpi (100 %).

#include <windows.h>

namespace velmora {

constexpr UINT kBaseDpi = 96;

// A length at 96 dpi, rounded to the nearest pixel at dpi.
int ScaleToDpi(int length, UINT dpi);

// The system's DPI: the primary monitor's, and every monitor's where there
// is one DPI for all (Wine).
UINT SystemDpi();

// The window's DPI: its monitor's for a per-monitor aware window, else the
// system's.
UINT WindowDpi(HWND window);

// The outer size of a window with style and exStyle (no menu) whose client
// area is client, with its frame drawn at dpi.
SIZE OuterSizeForClient(SIZE client, DWORD style, DWORD exStyle, UINT dpi);

// The desktop's message font at dpi. pixelHeight, when above 0, is the
// character height to use instead, in pixels at 96 dpi. The caller owns it.
HFONT MessageFontForDpi(UINT dpi, int pixelHeight);

}  // namespace velmora
