/*
 * Each posted task goes to an ActionWindow that the queue owns and drops with itself.
 */
#include "action_window.h"
#include "task_queue.h"

namespace velmora {

struct TaskQueue::State {
  ActionWindow window;
};

TaskQueue::TaskQueue() : state_(std::make_unique<State>()) {}
TaskQueue::~TaskQueue() = default;

void TaskQueue::Post(std::function<void()> task) { state_->window.Post(std::move(task)); }

}  // namespace velmora
