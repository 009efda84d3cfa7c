#pragma once
// The verb that a request method number sends, for both transports.

#include "text/text.h"

namespace velmora {

// "GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE" or "CONNECT"
// for 0..7 (HttpMethod); any other number sends "GET".
const Text& RequestVerb(int method);

}  // namespace velmora
