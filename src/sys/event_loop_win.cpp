#include <windows.h>

#include <limits>
#include <memory>

#include "sys/event_loop.h"
#include "sys/message_pump.h"
#include "sys/wait_abort.h"

namespace velmora {

namespace {

// What wakes a pause besides its timer: keys, mouse, posted and sent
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

EventLoop PlatformEventLoop() {
  // Auto-reset: a wake-up that comes before the wait is kept for it.
  HANDLE created = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!created) return {&DispatchPendingMessages, {}, {}};
  auto event = std::shared_ptr<void>(created, CloseHandle);
  return {
      &DispatchPendingMessages,
      [event](const std::function<bool()>& finished) {
        HANDLE handle = event.get();
        while (!finished()) {
          DispatchPendingMessages();
          if (finished()) break;
          // Wakes for messages that came after the last look, so a quit
          // message left queued does not spin the loop; a nested wait may
          // take this wait's wake-up, hence finished() before every wait.
          MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT);
        }
      },
      [event] { SetEvent(event.get()); },
  };
}

void PumpEventsFor(double ms) {
  LARGE_INTEGER due;
  due.QuadPart = DueTime(ms);
  HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
  if (!timer) return;
  // A timer that cannot be set or a wait that fails ends the pause at once.
  if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    // A closed window ends the pause early: the program is on its way out.
    while (!WaitsAborted() &&
           MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, kWakeMask) == WAIT_OBJECT_0 + 1)
      DispatchPendingMessages();
  }
  CloseHandle(timer);
}

}  // namespace velmora
