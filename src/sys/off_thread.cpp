#include "sys/off_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "sys/event_loop.h"
#include "sys/wait_abort.h"

namespace velmora {

namespace {

// What an abandoned worker still needs: shared with it, so that the caller
// may return first.
struct Job {
  std::function<void()> work;
  EventLoop pump;
  std::mutex mutex;
  std::condition_variable doneCondition;  // for a caller without a pump
  std::atomic<bool> done{false};
};

void RunJob(const std::shared_ptr<Job>& job) {
  job->work();
  {
    std::lock_guard<std::mutex> lock(job->mutex);
    job->done.store(true);
  }
  job->doneCondition.notify_all();
  if (job->pump.wake) job->pump.wake();
}
}  // namespace

void RunOffThread(const std::function<void()>& work) {
  // A copy, so that a handler that installs another loop meanwhile does not
  // pull it from under this call or its worker.
  EventLoop pump = InstalledEventLoop();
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

bool RunOffThreadUntilAborted(std::function<void()> work) {
  if (WaitsAborted()) return false;
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  if (EventLoop loop = InstalledEventLoop(); loop.processUntil && loop.wake)
    job->pump = std::move(loop);
  std::thread worker;
  try {
    worker = std::thread(RunJob, job);
  } catch (const std::system_error&) {
    job->work();
    return true;
  }
  if (job->pump.processUntil) {
    job->pump.processUntil([&] { return job->done.load() || WaitsAborted(); });
  } else {
    std::unique_lock<std::mutex> lock(job->mutex);
    while (!job->done.load() && !WaitsAborted())
      job->doneCondition.wait_for(lock, std::chrono::milliseconds(100));
  }
  if (!job->done.load()) {
    worker.detach();
    return false;
  }
  worker.join();
  return true;
}

}  // namespace velmora
