#include "app/qt_event_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace velmora {

EventPump QtEventPump() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return {};
  return {
      // Processing events directly, not in a nested QEventLoop, leaves a
      // quit request to the main loop.
      [](const std::function<bool()>& finished) {
        while (!finished())
          QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      },
      [dispatcher] { dispatcher->wakeUp(); },
  };
}

}  // namespace velmora
