#pragma once
// The update check's page read, from the window's thread.

#include "text/text.h"

namespace velmora {

// ReadPage (net/page_read.h) of the address, its page as it stands at the
// end of the read or at its deadline, whichever comes first; nothing for a
// page over 4 MiB, and nothing once the window has closed (wait_abort.h).
Bytes HttpRead(const Text& address);

}  // namespace velmora
