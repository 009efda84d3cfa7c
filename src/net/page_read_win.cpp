#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "net/internet_handle.h"
#include "net/page_read.h"
#include "net/page_read_limits.h"
#include "net/url_cracking.h"
#include "net/wininet_api.h"
#include "text/wide_text.h"

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

// Gives every blocking call on the request no more than what is left of the
// attempt, and connecting and each wait for data no more than their own
// bounds; false once nothing is left. Set on the request handle itself:
// Wine's requests do not take them from the session.
bool LimitToDeadline(const WinInetApi& api, HINTERNET request, Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return false;
  auto set = [&](DWORD option, std::chrono::milliseconds bound) {
    DWORD ms = static_cast<DWORD>(std::min(left, bound).count());
    api.InternetSetOptionW(request, option, &ms, sizeof ms);
  };
  set(INTERNET_OPTION_CONNECT_TIMEOUT, kPageConnectTimeout);
  set(INTERNET_OPTION_SEND_TIMEOUT, left);
  set(INTERNET_OPTION_RECEIVE_TIMEOUT, kPageStallTimeout);
  return true;
}

// Where one hop goes, the object without its fragment; nothing when the
// object holds what could not stand in the request line as it is.
std::optional<CrackedUrl> HopTarget(const std::wstring& url) {
  std::optional<CrackedUrl> target = CrackWebAddress(url);
  if (!target) return std::nullopt;
  target->object.resize(std::min(target->object.find(L'#'), target->object.size()));
  for (wchar_t c : target->object)
    if (c <= L' ' || c == 0x7F) return std::nullopt;
  return target;
}

// The address a redirect answer points to, resolved against the one asked
// for; nothing when the answer is no redirect.
std::optional<std::wstring> RedirectTarget(const WinInetApi& api, HINTERNET request,
                                           const std::wstring& url) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!api.HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                          nullptr))
    return std::nullopt;
  if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
    return std::nullopt;
  std::wstring location(2048, L'\0');
  size = static_cast<DWORD>(location.size() * sizeof(wchar_t));
  if (!api.HttpQueryInfoW(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr))
    return std::nullopt;
  location.resize(size / sizeof(wchar_t));
  std::wstring combined(4096, L'\0');
  DWORD length = static_cast<DWORD>(combined.size());
  if (!api.InternetCombineUrlW(url.c_str(), location.c_str(), combined.data(), &length, 0))
    return std::wstring();  // no usable address: HopTarget refuses it
  combined.resize(length);
  return combined;
}

// Whatever breaks the read off, the body holds what arrived before it. Only
// what is there is asked for: a read for more would wait for it, and lose
// what came when it times out.
void ReadBody(const WinInetApi& api, HINTERNET request, Clock::time_point deadline,
              PageSoFar& page) {
  DWORD available = 0;
  std::string piece;
  while (LimitToDeadline(api, request, deadline) &&
         api.InternetQueryDataAvailable(request, &available, 0, 0) && available > 0) {
    piece.resize(std::min<std::size_t>(available, kMaxPageBytes + 1));
    DWORD read = 0;
    bool ok = api.InternetReadFile(request, piece.data(), static_cast<DWORD>(piece.size()), &read);
    if (!ok || !page.Append(std::string_view(piece.data(), read))) break;
  }
}

}  // namespace

// Redirects are followed here, hop by hop, rather than inside WinINet: Wine's
// follows a loop without end, and no deadline reaches into it. WinINet's
// time-outs bound single calls, but neither the name lookup nor a header
// block that trickles in: the waiter takes the page at the deadline.
void ReadPage(const Text& address, Clock::time_point deadline, PageSoFar& page) {
  const WinInetApi* found = WinInet();
  if (!found) return;
  const WinInetApi& api = *found;
  InternetHandle internet(api.InternetCloseHandle,
                          api.InternetOpenW(L"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)",
                                            INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!internet) return;
  std::wstring url = TextToWide(address);
  for (int hop = 0; hop <= kMaxPageRedirects && page.Wanted(); ++hop) {
    std::optional<CrackedUrl> target = HopTarget(url);
    if (!target) return;
    InternetHandle connection(
        api.InternetCloseHandle,
        api.InternetConnectW(internet.get(), target->host.c_str(), target->port, nullptr, nullptr,
                             INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return;
    const wchar_t* accept[] = {L"*/*", nullptr};
    // No dialog of WinINet's: the read asks the user nothing.
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI |
                  INTERNET_FLAG_NO_AUTO_REDIRECT | (target->secure ? INTERNET_FLAG_SECURE : 0);
    InternetHandle request(api.InternetCloseHandle,
                           api.HttpOpenRequestW(connection.get(), L"GET", target->object.c_str(),
                                                L"HTTP/1.0", nullptr, accept, flags, 0));
    if (!request || !LimitToDeadline(api, request.get(), deadline) ||
        !api.HttpSendRequestW(request.get(), nullptr, 0, nullptr, 0))
      return;
    std::optional<std::wstring> next = RedirectTarget(api, request.get(), url);
    if (!next) return ReadBody(api, request.get(), deadline, page);
    url = *next;
  }
  // Too many redirects, or nothing more wanted: no page.
}

}  // namespace velmora
