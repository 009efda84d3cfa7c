#pragma once
// Blocking work off the window's thread: the window keeps handling its events
// (repaints, the timer, input) while a transfer or a player waits. The window
// toolkit is not known here; the window installs how its thread waits.

#include <functional>

namespace velmora {

// How the window's thread waits for a worker.
struct EventPump {
  // Processes the thread's pending window events, blocking while there are
  // none, until finished() holds; handlers run and may nest inside it. A
  // quit request is left for the main loop.
  std::function<void(const std::function<bool()>& finished)> processUntil;
  // Ends a block of processUntil, or makes its next one return at once.
  // Called from the worker thread.
  std::function<void()> wake;
};

// Replaces the pump; an empty one restores the default, in which the calling
// thread just waits without processing anything.
void SetEventPump(EventPump pump);

// Runs work on a worker thread and returns once it has finished, the calling
// thread processing its window events meanwhile, so calls nest as handlers
// do: an outer call returns only after every call nested in it has returned.
// Whatever work writes is the caller's when this returns (the worker's join
// is the hand-off).
void RunOffThread(const std::function<void()>& work);

// RunOffThread for work blocked in calls that nothing can end from outside
// (Wine's WinHTTP and WinINet keep a call going when its handles are closed
// from another thread): once waits are aborted (wait_abort.h) the calling
// thread stops waiting and gets false, and the worker is left to finish on
// its own or to end with the process. So work must own all it touches
// (captured by value or shared_ptr), and what it writes is the caller's only
// after a true. Aborted before the start, it returns false at once. The abort
// is noticed when a handler on the waiting thread sets it (the window's
// close), or within a tenth of a second without a pump.
bool RunOffThreadUntilAborted(std::function<void()> work);

}  // namespace velmora
