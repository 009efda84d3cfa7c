#pragma once
// WinINet, bound by name at run time: wininet.dll is loaded by the first
// page read (the update check, after the window's first paint), not at
// start-up, and a system without it reads no page.

#include <windows.h>
// after windows.h, which it needs
#include <wininet.h>

#include "text/library_symbols.h"

namespace velmora {

// clang-format off
#define VELMORA_WININET_FUNCTIONS(F) \
  F(InternetOpenW) \
  F(InternetConnectW) \
  F(InternetCombineUrlW) \
  F(InternetSetOptionW) \
  F(HttpOpenRequestW) \
  F(HttpSendRequestW) \
  F(HttpQueryInfoW) \
  F(InternetQueryDataAvailable) \
  F(InternetReadFile) \
  F(InternetCloseHandle)
// clang-format on

struct WinInetApi {
  VELMORA_WININET_FUNCTIONS(VELMORA_SYMBOL_SLOT)
};

// wininet.dll's functions, loaded once for the process (the library stays);
// null when it or one of them is missing.
const WinInetApi* WinInet();

}  // namespace velmora
