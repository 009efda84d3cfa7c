#include "update/http_read.h"

#include <chrono>
#include <memory>

#include "net/page_read.h"
#include "net/page_read_limits.h"
#include "sys/off_thread.h"
#include "sys/wait_abort.h"

namespace velmora {

// The read runs off the window's thread, which keeps handling its events,
// and the wait ends at the read's deadline whatever the transport does. The
// worker has a copy of the address and shares only the page, so that it can
// be left behind, at the deadline or when the window closes: Wine's WinINet
// goes on with a blocked call whatever handle is closed.
Bytes HttpRead(const Text& address) {
  auto deadline = std::chrono::steady_clock::now() + kPageReadDeadline;
  auto page = std::make_shared<PageSoFar>();
  RunOffThreadUntilAborted([address, deadline, page] { ReadPage(address, deadline, *page); },
                           deadline);
  if (WaitsAborted()) return {};
  return page->Take();
}

}  // namespace velmora
