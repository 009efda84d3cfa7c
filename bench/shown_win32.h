#pragma once
// What the Windows start-up programs share: when a window counts as shown,
// and the report a program gives startup_bench_win32, which started it.

#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <cstdio>

namespace velmora::bench {

// Handles the thread's messages until the window posts itself `shown`, which
// it does at the end of its first paint, and then until no paint is pending
// on the thread, so its controls have painted too. The shown message is taken
// off the queue unhandled. False when the thread's message loop ends first.
inline bool PumpUntilShown(HWND window, UINT shown) {
  MSG message;
  for (;;) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) return false;
    if (message.hwnd == window && message.message == shown) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // A paint message stays queued until the window validates itself; the
  // bound keeps one that never does from holding the run.
  for (int i = 0; i < 1000 && HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT; ++i)
    if (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&message);
  return true;
}

// Writes "shown <peak working set in bytes>" to standard output and ends the
// process at once: tearing the window down is no part of start-up.
[[noreturn]] inline void ReportShownAndExit() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  char line[64];
  int length = std::snprintf(line, sizeof line, "shown %llu\n",
                             static_cast<unsigned long long>(counters.PeakWorkingSetSize));
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
  ExitProcess(0);
}

}  // namespace velmora::bench
