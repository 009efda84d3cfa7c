#pragma once
// The calling thread's event queue, as the window's handlers meet it: a
// posted task runs once a pause, or the toolkit's own loop, takes the
// thread's events. Tasks still queued when the queue goes never run.

#include <functional>
#include <memory>

namespace velmora {

class TaskQueue {
 public:
  TaskQueue();
  ~TaskQueue();
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  void Post(std::function<void()> task);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace velmora
