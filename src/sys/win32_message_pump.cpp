#include "sys/win32_message_pump.h"

#include <windows.h>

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

}  // namespace velmora
