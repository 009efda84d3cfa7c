#include "sys/event_loop.h"

#include <utility>

namespace velmora {

namespace {
EventLoop& Installed() {
  static EventLoop loop;
  return loop;
}
}  // namespace

void InstallEventLoop(EventLoop loop) { Installed() = std::move(loop); }

EventLoop InstalledEventLoop() { return Installed(); }

void ProcessPendingEvents() {
  // A copy, so that a handler that installs another loop does not destroy
  // the function that is running it.
  if (std::function<void()> process = Installed().processPending) process();
}

}  // namespace velmora
