#include "sys/off_thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "sys/event_loop.h"
#include "sys/wait_abort.h"

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

// One call's work and its end, shared by the caller and the worker, so that
// an abandoned worker may outlive its caller.
struct Job {
  std::function<void()> work;
  EventLoop pump;
  std::mutex mutex;
  std::condition_variable doneCondition;  // for a caller without a pump
  std::atomic<bool> done{false};
  bool abandoned = false;  // the caller stopped waiting first (under mutex)
};

// Worker threads parked between calls: under Wine a thread started for one
// request costs about as much as the request itself. A job goes to a parked
// worker or, when every worker is busy (nested calls, abandoned ones), to a
// new thread, so no job waits behind another. Up to kMostParked stay parked;
// the rest end after their job. A worker still busy with an abandoned job is
// not parked, so it gets nothing new.
class Workers {
 public:
  // Never destroyed: parked workers wait on it while static destructors run
  // at exit, and an abandoned worker may finish after them.
  static Workers& Shared() {
    static Workers* workers = new Workers;
    return *workers;
  }

  // Hands job to a worker; false when no thread can be had.
  bool Start(const std::shared_ptr<Job>& job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Each queued job has a parked worker of its own to take it.
      if (parked_ > queued_.size()) {
        queued_.push_back(job);
        parkedCondition_.notify_one();
        return true;
      }
    }
    try {
      std::thread(&Workers::Serve, this, job).detach();
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

 private:
  static constexpr std::size_t kMostParked = 4;

  void Serve(std::shared_ptr<Job> job) {
    for (;;) {
      job->work();
      // Counted as parked before the caller learns of the end, so that the
      // caller's next call finds this worker.
      bool parks;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        parks = parked_ < kMostParked;
        if (parks) ++parked_;
      }
      SignalDone(*job);
      job.reset();  // the caller's objects are not held while parked
      if (!parks) return;
      std::unique_lock<std::mutex> lock(mutex_);
      parkedCondition_.wait(lock, [this] { return !queued_.empty(); });
      --parked_;
      job = std::move(queued_.front());
      queued_.pop_front();
    }
  }

  // The wake goes only to a caller still waiting: one that stopped may have
  // taken its loop down since. Under the lock, the caller cannot stop meanwhile.
  static void SignalDone(Job& job) {
    std::lock_guard<std::mutex> lock(job.mutex);
    job.done.store(true);
    job.doneCondition.notify_all();
    if (job.pump.wake && !job.abandoned) job.pump.wake();
  }

  std::mutex mutex_;
  std::condition_variable parkedCondition_;
  std::deque<std::shared_ptr<Job>> queued_;
  std::size_t parked_ = 0;
};

// A copy of the installed loop when it can wait, so that a handler that
// installs another meanwhile does not pull it from under the call or its
// worker.
std::shared_ptr<Job> NewJob(std::function<void()> work) {
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  if (EventLoop loop = InstalledEventLoop(); loop.processUntil && loop.wake)
    job->pump = std::move(loop);
  return job;
}

// Wakes the job's pump at the deadline unless the job has ended by then: a
// pump blocks until something wakes it. The waker is a worker of its own,
// with no loop of its own to wake.
void WakeAt(const std::shared_ptr<Job>& job, Clock::time_point deadline) {
  auto waker = std::make_shared<Job>();
  waker->work = [job, deadline] {
    std::unique_lock<std::mutex> lock(job->mutex);
    if (!job->doneCondition.wait_until(lock, deadline, [&] { return job->done.load(); }) &&
        !job->abandoned)
      job->pump.wake();
  };
  Workers::Shared().Start(waker);
}

// Waits for job's end, or with abortable until waits are aborted or the
// deadline; true when the job is done. A done job's writes are the caller's:
// the worker stores done after the work, and the caller loads it.
bool Wait(const std::shared_ptr<Job>& job, bool abortable, Clock::time_point deadline) {
  auto over = [&] {
    return job->done.load() || (abortable && (WaitsAborted() || Clock::now() >= deadline));
  };
  if (job->pump.processUntil) {
    if (abortable && deadline != Clock::time_point::max()) WakeAt(job, deadline);
    job->pump.processUntil(over);
  } else {
    std::unique_lock<std::mutex> lock(job->mutex);
    while (!over())
      job->doneCondition.wait_until(
          lock, std::min(deadline, Clock::now() + std::chrono::milliseconds(100)));
  }
  std::lock_guard<std::mutex> lock(job->mutex);
  job->abandoned = !job->done.load();
  return job->done.load();
}

}  // namespace

void RunOffThread(const std::function<void()>& work) {
  auto job = NewJob(std::cref(work));
  if (!Workers::Shared().Start(job)) {
    work();  // no thread to be had: the window waits, but the work gets done
    return;
  }
  Wait(job, false, Clock::time_point::max());
}

bool RunOffThreadUntilAborted(std::function<void()> work, Clock::time_point deadline) {
  if (WaitsAborted()) return false;
  auto job = NewJob(std::move(work));
  if (!Workers::Shared().Start(job)) {
    job->work();
    return true;
  }
  return Wait(job, true, deadline);
}

}  // namespace velmora
