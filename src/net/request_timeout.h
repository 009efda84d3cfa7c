#pragma once
// The one time-out of an exchange, as both transports apply it.

namespace velmora {

// In milliseconds: timeoutSeconds of 0 or less means 30 s. Computed in 64
// bits and capped, so a huge count cannot wrap negative.
int TimeoutMilliseconds(int timeoutSeconds);

}  // namespace velmora
