#pragma once
// The Windows message queue of the calling thread.

#include "sys/off_thread.h"

namespace velmora {

// Takes, translates and dispatches the thread's waiting messages until none
// is left but a quit message, which stays queued for the message loop.
void DispatchPendingMessages();

// The window thread's side of RunOffThread on Win32: dispatches messages as
// they come until the worker is done, a quit message left queued; the
// worker's wake-up is an event the wait includes.
EventPump Win32EventPump();

}  // namespace velmora
