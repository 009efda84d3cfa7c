#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "http/body_buffer.h"
#include "http/body_length.h"
#include "http/finish_exchange.h"
#include "http/header_lines.h"
#include "http/request_headers.h"
#include "http/request_timeout.h"
#include "http/request_verb.h"
#include "http/url_parts.h"
#include "http/web_request.h"
#include "http/winhttp_api.h"
#include "sys/event_loop.h"
#include "sys/off_thread.h"
#include "text/win32_wide.h"

namespace velmora {

namespace {

// Where the request goes, from WinHttpCrackUrl.
struct Target {
  bool secure = false;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring objectName;  // escaped path and query, "/" when there is no path
};

std::optional<Target> CrackAddress(const WinHttpApi& api, const Text& url) {
  std::wstring address = TextToWide(url);
  // Pointers into the address rather than buffers of our own: with a path
  // buffer but none for the extra info, Wine moves the query into the extra
  // info and loses it.
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (address.empty() || !api.CrackUrl(address.c_str(), 0, 0, &parts)) return std::nullopt;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
    return std::nullopt;

  std::wstring_view host(parts.lpszHostName, parts.lpszHostName ? parts.dwHostNameLength : 0);
  // Wine leaves the query of an address without a path in the host part.
  host = host.substr(0, host.find_first_of(L"?#"));
  Target target;
  target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  target.port = parts.nPort;
  Text hostText = WideToText(host);
  if (!IsUsableEndpoint(hostText, parts.nPort)) return std::nullopt;
  target.host = TextToWide(hostText);

  // The path with the extra info (query and fragment) joined to it; without
  // a path the query is not used. The fragment goes out escaped with the rest.
  Text objectName("/");
  if (parts.lpszUrlPath && parts.dwUrlPathLength >= 1) {
    std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (parts.lpszExtraInfo) object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    objectName = WideToText(object);
  }
  std::string escaped = EscapedObjectName(objectName);
  target.objectName.assign(escaped.begin(), escaped.end());
  return target;
}

// "http=" names the proxy for plain http only; a secure request takes it as given.
std::wstring ProxyName(const Text& proxy, bool secure) {
  std::wstring name = TextToWide(proxy);
  return secure || name.empty() ? name : L"http=" + name;
}

bool SetCredentials(const WinHttpApi& api, HINTERNET request, DWORD target, const Text& user,
                    const Text& password) {
  if (user.empty() || password.empty()) return true;
  return api.SetCredentials(request, target, WINHTTP_AUTH_SCHEME_BASIC, TextToWide(user).c_str(),
                            TextToWide(password).c_str(), nullptr);
}

bool SetOption(const WinHttpApi& api, HINTERNET request, DWORD option, DWORD value) {
  return api.SetOption(request, option, &value, sizeof value);
}

// The composed block as WinHTTP takes it: each line ends in CRLF.
std::wstring WinHttpHeaderBlock(const Text& block) {
  std::wstring lines;
  for (const Text& line : HeaderLines(block)) lines.append(TextToWide(line)).append(L"\r\n");
  return lines;
}

// The raw header block, or nothing when it cannot be read. The first call
// only learns the size.
std::optional<std::wstring> RawHeaders(const WinHttpApi& api, HINTERNET request) {
  DWORD size = 0;
  api.QueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr,
                   &size, WINHTTP_NO_HEADER_INDEX);
  std::wstring headers(size / sizeof(wchar_t) + 1, L'\0');
  DWORD index = 0;
  if (size == 0 || !api.QueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF,
                                     WINHTTP_HEADER_NAME_BY_INDEX, headers.data(), &size, &index))
    return std::nullopt;
  headers.resize(size / sizeof(wchar_t));
  return headers;
}

// How the WinHTTP dialogue ended: at a failure, or with an answer to finish.
struct Dialogue {
  std::optional<RequestFailure> failure;
  bool failsAtOnce = false;  // an option refused: no events are processed
  Bytes received;
  bool readBroken = false;
  std::optional<std::wstring> headers;
};

Dialogue Failed(RequestFailure failure, bool atOnce = false) {
  Dialogue dialogue;
  dialogue.failure = failure;
  dialogue.failsAtOnce = atOnce;
  return dialogue;
}

// The whole exchange with WinHTTP, off the window's thread: every handle is
// opened and closed here, and nothing of the caller's is touched.
Dialogue Converse(const WebRequestInput& request) {
  using enum RequestFailure;
  const WinHttpApi* found = WinHttp();
  if (!found || !found->CheckPlatform()) return Failed(kPlatform);
  const WinHttpApi& api = *found;

  std::optional<Target> target = CrackAddress(api, request.url);
  if (!target) return Failed(kAddress);

  std::wstring proxy = ProxyName(request.proxy, target->secure);
  WinHttpHandle session(
      api, api.Open(nullptr,
                    proxy.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY,
                    proxy.c_str(), WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return Failed(kSession);
  int timeout = TimeoutMilliseconds(request.timeoutSeconds);
  if (!api.SetTimeouts(session.get(), timeout, timeout, timeout, timeout)) return Failed(kTimeouts);

  WinHttpHandle connection(api, api.Connect(session.get(), target->host.c_str(), target->port, 0));
  if (!connection) return Failed(kConnection);
  WinHttpHandle exchange(
      api, api.OpenRequest(connection.get(), TextToWide(RequestVerb(request.method)).c_str(),
                           target->objectName.c_str(), nullptr, WINHTTP_NO_REFERER,
                           WINHTTP_DEFAULT_ACCEPT_TYPES, target->secure ? WINHTTP_FLAG_SECURE : 0));
  if (!exchange) return Failed(kRequest);
  HINTERNET handle = exchange.get();
  // The receive time-out bounds the wait for the answer's headers as well;
  // Wine's WinHTTP keeps a separate 90 s for that unless told.
  if (!SetOption(api, handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, timeout))
    return Failed(kTimeouts);

  if (!SetCredentials(api, handle, WINHTTP_AUTH_TARGET_SERVER, request.userName,
                      request.password) ||
      !SetCredentials(api, handle, WINHTTP_AUTH_TARGET_PROXY, request.proxyUserName,
                      request.proxyPassword))
    return Failed(kCredentials, true);
  if (!SetOption(api, handle, WINHTTP_OPTION_SECURITY_FLAGS,
                 SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE |
                     SECURITY_FLAG_IGNORE_CERT_CN_INVALID | SECURITY_FLAG_IGNORE_CERT_DATE_INVALID))
    return Failed(kCertificates, true);
  // Without cookies to send, WinHTTP neither keeps nor sends any of its own;
  // with them its store stays on (and so does revocation checking).
  bool cookieOption =
      request.sendCookies.empty()
          ? SetOption(api, handle, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES)
          : SetOption(api, handle, WINHTTP_OPTION_ENABLE_FEATURE, WINHTTP_ENABLE_SSL_REVOCATION);
  if (!cookieOption) return Failed(kCookies, true);
  // Windows refuses a redirect from https to plain http by default; Wine
  // only when told. The answer is then the redirect itself.
  bool redirectOption =
      request.noRedirect
          ? SetOption(api, handle, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_REDIRECTS)
          : SetOption(api, handle, WINHTTP_OPTION_REDIRECT_POLICY,
                      WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP);
  if (!redirectOption) return Failed(kRedirects, true);

  // WinHTTP refuses an empty block (invalid parameter): a request without
  // header lines of its own is no failure.
  std::wstring block = WinHttpHeaderBlock(ComposeRequestHeaders(request));
  if (!api.AddRequestHeaders(handle, block.c_str(), static_cast<DWORD>(block.size()),
                             WINHTTP_ADDREQ_FLAG_ADD) &&
      !block.empty())
    return Failed(kHeaders);

  const Bytes& body = request.bodyBytes.empty() ? request.bodyText.bytes() : request.bodyBytes;
  auto length = static_cast<DWORD>(body.size());
  if (!api.SendRequest(handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                       body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(body.data()),
                       length, length, 0))
    return Failed(kSend);
  if (!api.ReceiveResponse(handle, nullptr)) return Failed(kNoAnswer);

  // Read straight into the body, in the pieces WinHTTP says are ready. A
  // failure to say so counts as a read failure too, and so does running out
  // of memory: a body cut short must not pass for a whole one.
  Dialogue answer;
  answer.headers = RawHeaders(api, handle);
  BodyBuffer received;
  if (answer.headers) {
    std::uint64_t stated = StatedBodyLength(WideToText(*answer.headers), request.method);
    received.SetAnnounced(static_cast<std::size_t>(std::min<std::uint64_t>(stated, SIZE_MAX)));
  }
  try {
    for (;;) {
      DWORD available = 0;
      if (!api.QueryDataAvailable(handle, &available)) {
        answer.readBroken = true;
        break;
      }
      if (available < 1) break;
      char* space = received.Extend(available);
      DWORD read = 0;
      bool ok = api.ReadData(handle, space, available, &read);
      received.DropTail(available - (ok ? std::min(read, available) : 0));
      if (!ok) {
        answer.readBroken = true;
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    answer.readBroken = true;
  }
  if (!received.Take(answer.received)) answer.readBroken = true;
  return answer;
}

}  // namespace

Text WebRequest(const WebRequestInput& request, WebResponse& response) {
  // The worker has a copy of the request and shares only the outcome, so
  // that a wait ended by closing the window can leave it behind: Wine's
  // WinHTTP goes on with a blocked call until its time-out whatever handle is
  // closed, and the program is on its way out.
  auto dialogue = std::make_shared<Dialogue>();
  if (!RunOffThreadUntilAborted([request, dialogue] { *dialogue = Converse(request); }))
    return Fail(response, RequestFailure::kNoAnswer);
  if (dialogue->failure)
    return dialogue->failsAtOnce ? FailAtOnce(response, *dialogue->failure)
                                 : Fail(response, *dialogue->failure);
  if (dialogue->readBroken) MarkFailed(response, RequestFailure::kRead);
  if (!dialogue->headers) {
    ProcessPendingEvents();
    return Text();
  }
  // Wine's WinHTTP takes a connection closed early for the body's end, and
  // any Content-Length for a count; the stated length is judged here as
  // libcurl judges it.
  Text headers = WideToText(*dialogue->headers);
  BodyLength length = JudgeBodyLength(headers, dialogue->received.size(), request.method);
  if (length == BodyLength::kRefused) return Fail(response, RequestFailure::kNoAnswer);
  bool broken = dialogue->readBroken || length == BodyLength::kCutShort;
  return FinishExchange(request, response, headers, std::move(dialogue->received), broken);
}

}  // namespace velmora
