#include <windows.h>

#include "sys/message_pump.h"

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
