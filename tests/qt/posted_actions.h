#pragma once
// Actions that other threads hand to the thread that made this object, run
// there as its events run. Qt's own cross-thread queueing synchronises
// through atomics the thread sanitizer cannot see; this queue is under a
// mutex it does see, and a timer of the owning thread empties it.

#include <QObject>
#include <QTimer>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace velmora::test {

class PostedActions {
 public:
  PostedActions() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { RunQueued(); });
    timer_.start(10);
  }

  // From any thread.
  void Post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(action));
  }

 private:
  void RunQueued() {
    std::vector<std::function<void()>> actions;
    {
      std::lock_guard lock(mutex_);
      actions.swap(queued_);
    }
    for (const auto& action : actions) action();
  }

  std::mutex mutex_;
  std::vector<std::function<void()>> queued_;  // under mutex_
  QTimer timer_;
};

}  // namespace velmora::test
