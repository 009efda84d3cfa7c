#include <QObject>
#include <QTimer>

#include "task_queue.h"

namespace velmora {

// Timers owned by the context object die with it, unrun.
struct TaskQueue::State {
  QObject context;
};

TaskQueue::TaskQueue() : state_(std::make_unique<State>()) {}
TaskQueue::~TaskQueue() = default;

void TaskQueue::Post(std::function<void()> task) {
  QTimer::singleShot(0, &state_->context, std::move(task));
}

}  // namespace velmora
