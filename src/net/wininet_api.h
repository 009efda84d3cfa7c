#pragma once
// WinINet, bound by name at run time: wininet.dll is loaded by the first
// page read (the update check, after the window's first paint), not at
// start-up, and a system without it reads no page.

#include <windows.h>
// after windows.h, which it needs
#include <wininet.h>

namespace velmora {

struct WinInetApi {
  decltype(&::InternetOpenW) Open;
  decltype(&::InternetConnectW) Connect;
  decltype(&::InternetCombineUrlW) CombineUrl;
  decltype(&::InternetSetOptionW) SetOption;
  decltype(&::HttpOpenRequestW) OpenRequest;
  decltype(&::HttpSendRequestW) SendRequest;
  decltype(&::HttpQueryInfoW) QueryInfo;
  decltype(&::InternetQueryDataAvailable) QueryDataAvailable;
  decltype(&::InternetReadFile) ReadFile;
  decltype(&::InternetCloseHandle) CloseHandle;
};

// wininet.dll's functions, loaded once for the process (the library stays);
// null when it or one of them is missing.
const WinInetApi* WinInet();

}  // namespace velmora
