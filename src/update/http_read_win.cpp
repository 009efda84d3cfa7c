#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "sys/off_thread.h"
#include "text/win32_wide.h"
#include "update/http_read.h"
#include "update/http_read_limits.h"
#include "update/wininet_api.h"

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

class InternetHandle {
 public:
  InternetHandle(const WinInetApi& api, HINTERNET handle) : api_(api), handle_(handle) {}
  ~InternetHandle() {
    if (handle_) api_.CloseHandle(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  const WinInetApi& api_;
  HINTERNET handle_;
};

// Gives every blocking call on the request no more than what is left of the
// attempt, and connecting and each wait for data no more than their own
// bounds; false once nothing is left. Set on the request handle itself:
// Wine's requests do not take them from the session.
bool LimitToDeadline(const WinInetApi& api, HINTERNET request, Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return false;
  auto set = [&](DWORD option, std::chrono::milliseconds bound) {
    DWORD ms = static_cast<DWORD>(std::min(left, bound).count());
    api.SetOption(request, option, &ms, sizeof ms);
  };
  set(INTERNET_OPTION_CONNECT_TIMEOUT, kPageConnectTimeout);
  set(INTERNET_OPTION_SEND_TIMEOUT, left);
  set(INTERNET_OPTION_RECEIVE_TIMEOUT, kPageStallTimeout);
  return true;
}

// Where one hop goes: host, port and the object without its fragment.
struct Target {
  bool secure = false;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring object;
};

// http and https addresses only, with nothing that could stand in the
// request line as it is.
std::optional<Target> Crack(const WinInetApi& api, const std::wstring& url) {
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (url.empty() || !api.CrackUrl(url.c_str(), 0, 0, &parts)) return std::nullopt;
  Target target;
  target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (!target.secure && parts.nScheme != INTERNET_SCHEME_HTTP) return std::nullopt;
  if (!parts.lpszHostName || parts.dwHostNameLength == 0) return std::nullopt;
  target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  target.port = parts.nPort;
  target.object = parts.lpszUrlPath && parts.dwUrlPathLength > 0
                      ? std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength)
                      : L"/";
  if (parts.lpszExtraInfo) target.object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  target.object.resize(std::min(target.object.find(L'#'), target.object.size()));
  for (wchar_t c : target.host + target.object)
    if (c <= L' ' || c == 0x7F) return std::nullopt;
  return target;
}

// The address a redirect answer points to, resolved against the one asked
// for; nothing when the answer is no redirect.
std::optional<std::wstring> RedirectTarget(const WinInetApi& api, HINTERNET request,
                                           const std::wstring& url) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!api.QueryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                     nullptr))
    return std::nullopt;
  if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
    return std::nullopt;
  std::wstring location(2048, L'\0');
  size = static_cast<DWORD>(location.size() * sizeof(wchar_t));
  if (!api.QueryInfo(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr))
    return std::nullopt;
  location.resize(size / sizeof(wchar_t));
  std::wstring combined(4096, L'\0');
  DWORD length = static_cast<DWORD>(combined.size());
  if (!api.CombineUrl(url.c_str(), location.c_str(), combined.data(), &length, 0))
    return std::wstring();  // no usable address: Crack refuses it
  combined.resize(length);
  return combined;
}

// One read's outcome, shared by its worker and the thread that waits for it:
// the waiter may take the body at the deadline and leave the worker, which
// then stops at its next step.
struct SharedPage {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;   // the worker has finished
  bool taken = false;  // the waiter has what came: nothing more is kept
  bool tooLarge = false;
  Bytes body;

  // Appends what arrived; false once nothing more is wanted. A page over the
  // cap ends the wait at once: closing its handle can take long (Wine's
  // WinINet reads an announced body to its end first), and no page comes of it.
  bool Append(const char* data, std::size_t size) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (taken || tooLarge) return false;
      if (body.size() + size <= kMaxPageBytes) {
        body.append(data, size);
        return true;
      }
      tooLarge = true;
    }
    ended.notify_all();
    return false;
  }
  bool Wanted() {
    std::lock_guard<std::mutex> lock(mutex);
    return !taken;
  }
  void Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    ended.notify_all();
  }
  // Waits for the worker until the deadline, then takes what came.
  Bytes TakeBy(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex);
    ended.wait_until(lock, deadline, [this] { return done || tooLarge; });
    taken = true;
    return tooLarge ? Bytes() : std::move(body);
  }
};

// Whatever breaks the read off, the body holds what arrived before it. Only
// what is there is asked for: a read for more would wait for it, and lose
// what came when it times out.
void ReadBody(const WinInetApi& api, HINTERNET request, Clock::time_point deadline,
              SharedPage& page) {
  DWORD available = 0;
  std::string piece;
  while (LimitToDeadline(api, request, deadline) &&
         api.QueryDataAvailable(request, &available, 0, 0) && available > 0) {
    piece.resize(std::min<std::size_t>(available, kMaxPageBytes + 1));
    DWORD read = 0;
    bool ok = api.ReadFile(request, piece.data(), static_cast<DWORD>(piece.size()), &read);
    if (!ok || !page.Append(piece.data(), read)) break;
  }
}

// Redirects are followed here, hop by hop, rather than inside WinINet: Wine's
// follows a loop without end, and no deadline reaches into it.
void ReadPage(const Text& address, Clock::time_point deadline, SharedPage& page) {
  const WinInetApi* found = WinInet();
  if (!found) return;
  const WinInetApi& api = *found;
  InternetHandle internet(api, api.Open(L"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)",
                                        INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!internet) return;
  std::wstring url = TextToWide(address);
  for (int hop = 0; hop <= kMaxPageRedirects && page.Wanted(); ++hop) {
    std::optional<Target> target = Crack(api, url);
    if (!target) return;
    InternetHandle connection(api, api.Connect(internet.get(), target->host.c_str(), target->port,
                                               nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return;
    const wchar_t* accept[] = {L"*/*", nullptr};
    // No dialog of WinINet's: the read asks the user nothing.
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI |
                  INTERNET_FLAG_NO_AUTO_REDIRECT | (target->secure ? INTERNET_FLAG_SECURE : 0);
    InternetHandle request(api, api.OpenRequest(connection.get(), L"GET", target->object.c_str(),
                                                L"HTTP/1.0", nullptr, accept, flags, 0));
    if (!request || !LimitToDeadline(api, request.get(), deadline) ||
        !api.SendRequest(request.get(), nullptr, 0, nullptr, 0))
      return;
    std::optional<std::wstring> next = RedirectTarget(api, request.get(), url);
    if (!next) return ReadBody(api, request.get(), deadline, page);
    url = *next;
  }
  // Too many redirects, or nothing more wanted: no page.
}

// The read's worker and the wait for it, bounded by the deadline: WinINet's
// time-outs bound single calls, but neither the name lookup nor a header
// block that trickles in. At the deadline the reader is left to finish on its
// own; it owns its handles and shares only the page.
Bytes ReadPageBy(const Text& address, Clock::time_point deadline) {
  auto page = std::make_shared<SharedPage>();
  auto read = [address, deadline, page] {
    ReadPage(address, deadline, *page);
    page->Finish();
  };
  try {
    std::thread(read).detach();
  } catch (const std::system_error&) {
    read();
  }
  return page->TakeBy(deadline);
}

}  // namespace

Bytes HttpRead(const Text& address) {
  // Off the window's thread, with a copy of the address: a wait ended by
  // closing the window leaves the worker behind, since Wine's WinINet goes on
  // with a blocked call whatever handle is closed.
  Clock::time_point deadline = Clock::now() + kPageReadDeadline;
  auto page = std::make_shared<Bytes>();
  if (!RunOffThreadUntilAborted(
          [address, deadline, page] { *page = ReadPageBy(address, deadline); }))
    return {};
  return std::move(*page);
}

}  // namespace velmora
