#pragma once
// WinHTTP, bound by name at run time: winhttp.dll is loaded on the first
// request, so a system without it still starts and each request then fails
// with the platform failure. With it, what every user of it shares: options,
// header queries and the one loop that reads an answer's body.

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "net/internet_handle.h"
#include "text/library_symbols.h"

namespace velmora {

// clang-format off
#define VELMORA_WINHTTP_FUNCTIONS(F) \
  F(WinHttpCheckPlatform) \
  F(WinHttpCrackUrl) \
  F(WinHttpOpen) \
  F(WinHttpSetTimeouts) \
  F(WinHttpConnect) \
  F(WinHttpOpenRequest) \
  F(WinHttpSetCredentials) \
  F(WinHttpSetOption) \
  F(WinHttpAddRequestHeaders) \
  F(WinHttpSendRequest) \
  F(WinHttpReceiveResponse) \
  F(WinHttpQueryDataAvailable) \
  F(WinHttpReadData) \
  F(WinHttpQueryHeaders) \
  F(WinHttpCloseHandle)
// clang-format on

struct WinHttpApi {
  VELMORA_WINHTTP_FUNCTIONS(VELMORA_SYMBOL_SLOT)
};

// The functions of the named system library; null when it or one of them is missing.
const WinHttpApi* LoadWinHttpApi(const char* name);

// winhttp.dll's functions, loaded once for the process (the library stays),
// or the table that UseWinHttpApi put in their place.
const WinHttpApi* WinHttp();

// Puts a table of the caller's in place of winhttp.dll's for every request
// that starts afterwards, from any thread; null puts the library back. The
// table must outlive those requests. For tests that make a step fail.
void UseWinHttpApi(const WinHttpApi* api);

// Sets one of a handle's DWORD options.
inline bool SetOption(const WinHttpApi& api, HINTERNET handle, DWORD option, DWORD value) {
  return api.WinHttpSetOption(handle, option, &value, sizeof value);
}

// What a header query of request's answer gives (WINHTTP_QUERY_CONTENT_RANGE,
// WINHTTP_QUERY_RAW_HEADERS_CRLF); nothing when it gives nothing.
std::optional<std::wstring> QueryHeader(const WinHttpApi& api, HINTERNET request, DWORD query);

// Reads the body of request's answer to its end, each piece WinHTTP has
// ready straight into room(ready): a std::span<char> of at least one byte and
// at most ready. filled(room, read) then takes the bytes read, none after a
// failed read, and stops the read by returning false. 0 once the whole body
// came, otherwise the Windows error that broke the read off (ERROR_CANCELLED
// when filled stopped it). Only what is ready is asked for, so WinHTTP fills
// the room without waiting for more.
template <typename Room, typename Filled>
DWORD ReadBody(const WinHttpApi& api, HINTERNET request, Room room, Filled filled) {
  for (;;) {
    DWORD ready = 0;
    if (!api.WinHttpQueryDataAvailable(request, &ready)) return GetLastError();
    if (ready == 0) return ERROR_SUCCESS;
    std::span<char> space = room(std::size_t{ready});
    DWORD read = 0;
    bool ok = api.WinHttpReadData(request, space.data(), static_cast<DWORD>(space.size()), &read);
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (!filled(space, ok ? std::min<std::size_t>(read, space.size()) : 0)) return ERROR_CANCELLED;
    if (!ok) return error;
  }
}

}  // namespace velmora
