#pragma once
// The window thread's event loop, as every layer reaches it: the request
// engine runs pending events while it works through an answer, RunOffThread
// (off_thread.h) processes events while a worker waits, and a pause keeps
// them flowing. The program installs its platform's loop once; until then
// nothing is processed.

#include <functional>

namespace velmora {

struct EventLoop {
  // Processes the thread's pending events and returns; handlers run and may
  // nest, including a nested WebRequest.
  std::function<void()> processPending;
  // Processes the thread's pending events, blocking while there are none,
  // until finished() holds; handlers run and may nest inside it. A quit
  // request is left for the main loop.
  std::function<void(const std::function<bool()>& finished)> processUntil;
  // Ends a block of processUntil, or makes its next one return at once.
  // Called from a worker thread.
  std::function<void()> wake;
};

// The calling thread's own loop: Qt's event dispatcher on Linux, the message
// queue on Windows. Empty where the thread has no loop (Qt without an
// application).
EventLoop PlatformEventLoop();

// Replaces the installed loop; an empty one restores the default, which
// processes nothing (a waiting thread just waits).
void InstallEventLoop(EventLoop loop);

// A copy of the installed loop, so that a handler that installs another
// meanwhile does not pull it from under its caller.
EventLoop InstalledEventLoop();

// Runs the installed loop's processPending, if any.
void ProcessPendingEvents();

// Waits ms milliseconds on the calling thread's own loop while its events
// are processed, so handlers (even further pauses) run inside it; each call
// ends on its own deadline, but never before a handler running inside it
// returns, and at once when waits are aborted (wait_abort.h). A quit request
// that arrives meanwhile is left for the main loop. Without a loop the thread
// just sleeps; 0 ms or less (or not a number) returns at once without
// processing anything.
void PumpEventsFor(double ms);

}  // namespace velmora
