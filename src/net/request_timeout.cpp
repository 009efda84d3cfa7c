/*
 * Turns a request's time-out in seconds into bounded milliseconds.
 */
#include "net/request_timeout.h"

#include <algorithm>
#include <cstdint>

namespace velmora {

int TimeoutMilliseconds(int timeoutSeconds) {
  std::int64_t seconds = timeoutSeconds > 0 ? timeoutSeconds : 30;
  // Example: 3,000,000 s gives 3e9 ms, which is capped at INT32_MAX.
  return static_cast<int>(std::min<std::int64_t>(seconds * 1000, INT32_MAX));
}

}  // namespace velmora
