#pragma once
// The bounds of one page read, the same on every platform.

#include <chrono>
#include <cstddef>

namespace velmora {

// The update check waits for the read (the window keeps handling its
// events meanwhile), and the check makes up to three reads with
// three 200 ms pauses: a whole read of at most 2 s keeps the check within
// 6.6 s whatever the network or the server does. A black-holed host costs
// 1.5 s a read, a server that stops sending 1 s.
inline constexpr std::chrono::milliseconds kPageConnectTimeout{1500};
inline constexpr std::chrono::milliseconds kPageStallTimeout{1000};
inline constexpr std::chrono::milliseconds kPageReadDeadline{2000};

// Far beyond any real update page; a page over it is no page at all.
inline constexpr std::size_t kMaxPageBytes = 4 << 20;

inline constexpr int kMaxPageRedirects = 10;

}  // namespace velmora
