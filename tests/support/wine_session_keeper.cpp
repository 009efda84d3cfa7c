// Holds one Wine session open for a whole test run. Wine starts its system
// processes and the desktop's explorer.exe with the first process that
// needs them, and they inherit that process's output pipes: ctest would then
// wait for that test until they end. Started before the tests, with its
// output going elsewhere, this process makes them start once and keeps them.
#include <windows.h>

#include <cstdio>

int main() {
  // Any window needs the desktop; this one is never shown.
  GetDesktopWindow();
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (!window) return 1;
  std::puts("ready");
  std::fflush(stdout);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
