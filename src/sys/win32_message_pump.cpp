#include "sys/win32_message_pump.h"

#include <windows.h>

#include <memory>

namespace velmora {

void DispatchPendingMessages() {
  MSG msg;
  // Look first, take after: a quit message must not be taken off the queue.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

EventPump Win32EventPump() {
  // Auto-reset: a wake-up that comes before the wait is kept for it.
  HANDLE created = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!created) return {};
  auto event = std::shared_ptr<void>(created, CloseHandle);
  return {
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

}  // namespace velmora
