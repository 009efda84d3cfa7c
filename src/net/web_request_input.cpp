/*
 * Maps a request's method number to its verb and its time-out in seconds to milliseconds.
 */
#include "net/web_request_input.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace velmora {

const Text& RequestVerb(int method) {
  static const std::array<Text, 8> verbs = {Text("GET"),   Text("POST"),    Text("HEAD"),
                                            Text("PUT"),   Text("OPTIONS"), Text("DELETE"),
                                            Text("TRACE"), Text("CONNECT")};
  return method >= 0 && method < static_cast<int>(verbs.size()) ? verbs[method] : verbs[0];
}

int TimeoutMilliseconds(int timeoutSeconds) {
  std::int64_t seconds = timeoutSeconds > 0 ? timeoutSeconds : 30;
  // Example: 0 becomes 30 s, so 30000 ms; 3,000,000 s would be 3,000,000,000 ms, above INT32_MAX,
  // so the cap is returned.
  return static_cast<int>(std::min<std::int64_t>(seconds * 1000, INT32_MAX));
}

}  // namespace velmora
