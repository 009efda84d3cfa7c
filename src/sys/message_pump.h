#pragma once
// The Windows message queue of the calling thread.

namespace velmora {

// Takes, translates and dispatches the thread's waiting messages until none
// is left but a quit message, which stays queued for the message loop.
void DispatchPendingMessages();

}  // namespace velmora
