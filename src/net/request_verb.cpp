/*
 * Maps a method number to the verb text that both transports send.
 */
#include "net/request_verb.h"

#include <array>

namespace velmora {

const Text& RequestVerb(int method) {
  static const std::array<Text, 8> verbs = {Text("GET"),   Text("POST"),    Text("HEAD"),
                                            Text("PUT"),   Text("OPTIONS"), Text("DELETE"),
                                            Text("TRACE"), Text("CONNECT")};
  // Numbers out of range, such as 8 or -1, fall back to verbs[0], which is GET.
  return method >= 0 && method < static_cast<int>(verbs.size()) ? verbs[method] : verbs[0];
}

}  // namespace velmora
