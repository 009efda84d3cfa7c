#pragma once
// WinHTTP, bound by name at run time: winhttp.dll is loaded on the first
// request, so a system without it still starts and each request then fails
// with the platform failure.

#include <windows.h>
#include <winhttp.h>

#include "net/internet_handle.h"

namespace velmora {

struct WinHttpApi {
  decltype(&::WinHttpCheckPlatform) CheckPlatform;
  decltype(&::WinHttpCrackUrl) CrackUrl;
  decltype(&::WinHttpOpen) Open;
  decltype(&::WinHttpSetTimeouts) SetTimeouts;
  decltype(&::WinHttpConnect) Connect;
  decltype(&::WinHttpOpenRequest) OpenRequest;
  decltype(&::WinHttpSetCredentials) SetCredentials;
  decltype(&::WinHttpSetOption) SetOption;
  decltype(&::WinHttpAddRequestHeaders) AddRequestHeaders;
  decltype(&::WinHttpSendRequest) SendRequest;
  decltype(&::WinHttpReceiveResponse) ReceiveResponse;
  decltype(&::WinHttpQueryDataAvailable) QueryDataAvailable;
  decltype(&::WinHttpReadData) ReadData;
  decltype(&::WinHttpQueryHeaders) QueryHeaders;
  decltype(&::WinHttpCloseHandle) CloseHandle;
};

// The functions of the named system library; null when it or one of them is missing.
const WinHttpApi* LoadWinHttpApi(const char* library);

// winhttp.dll's functions, loaded once for the process (the library stays),
// or the table that UseWinHttpApi put in their place.
const WinHttpApi* WinHttp();

// Puts a table of the caller's in place of winhttp.dll's for every request
// that starts afterwards, from any thread; null puts the library back. The
// table must outlive those requests. For tests that make a step fail.
void UseWinHttpApi(const WinHttpApi* api);

}  // namespace velmora
