#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <climits>

#include "sys/event_loop.h"
#include "sys/wait_abort.h"

namespace velmora {

namespace {

QDeadlineTimer DeadlineAfter(double ms) {
  // Some 30 years on, a deadline is as good as never.
  constexpr double kNever = 1e12;
  if (ms >= kNever) return QDeadlineTimer(QDeadlineTimer::Forever, Qt::PreciseTimer);
  return QDeadlineTimer(static_cast<qint64>(ms), Qt::PreciseTimer);
}

// The time left in ms, capped to what a Qt timer or sleep takes.
int TimeLeftMs(const QDeadlineTimer& deadline) {
  qint64 left = deadline.remainingTime();  // -1 for a deadline that never comes
  return left < 0 || left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

}  // namespace

EventLoop PlatformEventLoop() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return {};
  return {
      [] { QCoreApplication::processEvents(); },
      // Processing events directly, not in a nested QEventLoop, leaves a
      // quit request to the main loop.
      [](const std::function<bool()>& finished) {
        while (!finished())
          QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      },
      [dispatcher] { dispatcher->wakeUp(); },
  };
}

void PumpEventsFor(double ms) {
  if (!(ms > 0)) return;
  QDeadlineTimer deadline = DeadlineAfter(ms);
  if (!QAbstractEventDispatcher::instance()) {
    // No event loop on this thread: there is nothing to process.
    while (!deadline.hasExpired())
      QThread::msleep(static_cast<unsigned long>(TimeLeftMs(deadline)));
    return;
  }
  // Our own timer wakes the blocking processEvents below at the deadline.
  // Processing events directly, rather than running a nested QEventLoop,
  // leaves a quit request alone: QCoreApplication::exit() would end a
  // nested loop early, whereas here it only marks the main loop.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  // A closed window ends the pause early: the program is on its way out.
  while (!deadline.hasExpired() && !WaitsAborted()) {
    if (!wake.isActive()) wake.start(TimeLeftMs(deadline));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace velmora
