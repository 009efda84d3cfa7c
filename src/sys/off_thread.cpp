#include "sys/off_thread.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

namespace velmora {

namespace {
EventPump& Pump() {
  static EventPump pump;
  return pump;
}
}  // namespace

void SetEventPump(EventPump pump) { Pump() = std::move(pump); }

void RunOffThread(const std::function<void()>& work) {
  // A copy, so that a handler that replaces the pump meanwhile does not pull
  // it from under this call or its worker.
  EventPump pump = Pump();
  bool pumps = pump.processUntil && pump.wake;
  std::atomic<bool> done{false};
  std::thread worker;
  try {
    worker = std::thread([&] {
      work();
      done.store(true);
      if (pumps) pump.wake();
    });
  } catch (const std::system_error&) {
    work();  // no thread to be had: the window waits, but the work gets done
    return;
  }
  if (pumps) pump.processUntil([&] { return done.load(); });
  worker.join();
}

}  // namespace velmora
