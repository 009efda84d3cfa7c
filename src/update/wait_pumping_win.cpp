#include <windows.h>

#include <cstdint>
#include <limits>

#include "sys/wait_abort.h"
#include "sys/win32_message_pump.h"
#include "update/wait_pumping.h"

namespace velmora {

namespace {

// What wakes the wait besides the timer: keys, mouse, posted and sent
// messages, timers, paint requests and hot keys.
constexpr DWORD kWakeMask = QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_POSTMESSAGE | QS_TIMER |
                            QS_PAINT | QS_SENDMESSAGE | QS_HOTKEY;

// The timer's due time in 100-ns units, negative so that it counts from now.
// No time at all is the absolute time 0, long past, so the timer is signalled
// at once; a wait too long for 64 bits is as good as never ending.
LONGLONG DueTime(double ms) {
  if (!(ms > 0)) return 0;
  double ticks = ms * 10000;
  constexpr auto kLongest = std::numeric_limits<LONGLONG>::max();
  if (ticks >= static_cast<double>(kLongest)) return -kLongest;
  return -static_cast<LONGLONG>(ticks);
}

}  // namespace

bool WaitPumping(std::int64_t duration, int unit) {
  LARGE_INTEGER due;
  due.QuadPart = DueTime(PauseMilliseconds(duration, unit));
  HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
  if (!timer) return true;
  // A timer that cannot be set or a wait that fails ends the pause at once.
  if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    // A closed window ends the pause early: the program is on its way out.
    while (!WaitsAborted() &&
           MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, kWakeMask) == WAIT_OBJECT_0 + 1)
      DispatchPendingMessages();
  }
  CloseHandle(timer);
  return true;
}

}  // namespace velmora
