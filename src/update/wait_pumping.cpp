#include "update/wait_pumping.h"

#include "sys/event_loop.h"

namespace velmora {

double PauseMilliseconds(std::int64_t duration, int unit) {
  int msPerUnit = unit;
  switch (unit) {
    case 0:
      msPerUnit = 1;
      break;
    case 1:
      msPerUnit = 1000;
      break;
    case 2:
      msPerUnit = 60000;
      break;
    case 3:
      msPerUnit = 3600000;
      break;
  }
  // In double, as the product of a 64-bit count and an hour can overflow.
  return static_cast<double>(duration) * msPerUnit;
}

bool WaitPumping(std::int64_t duration, int unit) {
  PumpEventsFor(PauseMilliseconds(duration, unit));
  return true;
}

}  // namespace velmora
