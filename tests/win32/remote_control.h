#pragma once
// The program's controls, read and set from another process through their
// window messages, as a screen reader would.

#include <windows.h>

#include <optional>
#include <string>

namespace velmora::test {

// A control's text; nothing when the window does not answer within 5 s.
inline std::optional<std::wstring> ControlText(int id) {
  HWND window = FindWindowW(L"VelmoraMainWindow", L"Velmora");
  wchar_t text[512] = {};
  DWORD_PTR copied = 0;
  if (!window ||
      !SendMessageTimeoutW(GetDlgItem(window, id), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 5000, &copied))
    return std::nullopt;
  return text;
}

// Sets a control's text; false when the window does not answer within 5 s.
inline bool SetControlText(int id, const wchar_t* text) {
  HWND window = FindWindowW(L"VelmoraMainWindow", L"Velmora");
  DWORD_PTR result = 0;
  return window &&
         SendMessageTimeoutW(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, 5000, &result);
}

}  // namespace velmora::test
