#pragma once
// The plain page read of the update check, on the platform's transport
// (page_read_linux.cpp: libcurl, page_read_win.cpp: WinINet). It is not
// WebRequest: it has a fixed request and asks nothing of the caller.

#include <chrono>
#include <mutex>
#include <string_view>

#include "text/text.h"

namespace velmora {

// What a page read has received, shared by the reader and the thread that
// waits for it: at the deadline the waiter takes what came and leaves the
// reader, which stops at its next step.
class PageSoFar {
 public:
  // Appends what arrived; false once nothing more is wanted: the page has
  // been taken, or it has grown past kMaxPageBytes (page_read_limits.h) and
  // is no page at all.
  bool Append(std::string_view bytes);
  bool Wanted();
  // What came, nothing for a page over the cap; nothing more is kept after.
  Bytes Take();

 private:
  std::mutex mutex_;
  Bytes body_;
  bool taken_ = false;
  bool tooLarge_ = false;
};

// GETs an http or https address over HTTP/1.0 with "Accept: */*" and a fixed
// user agent into page; the fragment is not sent, redirects are followed (up
// to 10, to http and https only) and certificates are checked against the
// system's trust store. The system's proxy settings apply (on Linux the proxy
// variables of the environment). The page holds the body whatever the
// status, the bytes received so far when the transfer breaks off or runs out
// of time, and nothing when it cannot start or the link is dead. Gives up by
// the deadline (2 s from the start, page_read_limits.h) where the transport
// lets it: 1.5 s to connect, 1 s without data; and within a tenth of a second
// once waits are aborted (libcurl).
void ReadPage(const Text& address, std::chrono::steady_clock::time_point deadline, PageSoFar& page);

}  // namespace velmora
