#pragma once
// Blocking work off the window's thread: the window keeps handling its events
// (repaints, the timer, input) while a transfer or a player waits, through
// the installed event loop (event_loop.h); without one the thread just waits.

#include <chrono>
#include <functional>

namespace velmora {

// Runs work on a worker thread and returns once it has finished, the calling
// thread processing its window events meanwhile, so calls nest as handlers
// do: an outer call returns only after every call nested in it has returned.
// Whatever work writes is the caller's when this returns (the worker's
// signal of its end is the hand-off). Workers are reused: a few stay parked
// between calls, and a call that finds none parked starts a new one.
void RunOffThread(const std::function<void()>& work);

// RunOffThread for work blocked in calls that nothing can end from outside
// (Wine's WinHTTP and WinINet keep a call going when its handles are closed
// from another thread): once waits are aborted (wait_abort.h) the calling
// thread stops waiting and gets false, and the worker is left to finish on
// its own or to end with the process. So work must own all it touches
// (captured by value or shared_ptr), and what it writes is the caller's only
// after a true. Aborted before the start, it returns false at once. The abort
// is noticed when a handler on the waiting thread sets it (the window's
// close), or within a tenth of a second without a pump. With a deadline, the
// wait ends there too (false), as it would at an abort.
bool RunOffThreadUntilAborted(
    std::function<void()> work,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

}  // namespace velmora
