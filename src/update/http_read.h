#pragma once
// The plain page read of the update check. It is not WebRequest: it has a
// fixed request and asks nothing of the caller.

#include "text/text.h"

namespace velmora {

// GETs an http or https address over HTTP/1.0 with "Accept: */*" and a fixed
// user agent; the fragment is not sent, redirects are followed (up to 10, to
// http and https only) and certificates are checked against the system's
// trust store. The system's proxy settings apply (on Linux the proxy
// variables of the environment). Returns the body whatever the status, the
// bytes received so far when the transfer breaks off or runs out of time,
// and nothing when it cannot start, the link is dead or the page is over
// 4 MiB. Blocks for at most 2 s: 1.5 s to connect, 1 s without data, 2 s in
// all (http_read_limits.h).
Bytes HttpRead(const Text& address);

}  // namespace velmora
