#pragma once
// The window thread's side of RunOffThread on Qt.

#include "sys/off_thread.h"

namespace velmora {

// Processes the calling thread's events until the worker is done; the
// worker's wake-up reaches that thread's event dispatcher.
EventPump QtEventPump();

}  // namespace velmora
