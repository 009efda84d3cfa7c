#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "net/body_buffer.h"
#include "net/body_length.h"
#include "net/exchange.h"
#include "net/header_lines.h"
#include "net/url_cracking.h"
#include "net/url_parts.h"
#include "net/winhttp_api.h"
#include "text/wide_text.h"

namespace velmora {

namespace {

// "http=" names the proxy for plain http only; a secure request takes it as given.
std::wstring ProxyName(const Text& proxy, bool secure) {
  std::wstring name = TextToWide(proxy);
  return secure || name.empty() ? name : L"http=" + name;
}

bool SetCredentials(const WinHttpApi& api, HINTERNET request, DWORD target, const Text& user,
                    const Text& password) {
  if (user.empty() || password.empty()) return true;
  return api.WinHttpSetCredentials(request, target, WINHTTP_AUTH_SCHEME_BASIC,
                                   TextToWide(user).c_str(), TextToWide(password).c_str(), nullptr);
}

// The composed block as WinHTTP takes it: each line ends in CRLF.
std::wstring WinHttpHeaderBlock(const Text& block) {
  std::wstring lines;
  for (const Text& line : HeaderLines(block)) lines.append(TextToWide(line)).append(L"\r\n");
  return lines;
}

}  // namespace

Exchange RunExchange(const WebRequestInput& request, const Text& headerBlock) {
  using enum RequestFailure;
  const WinHttpApi* found = WinHttp();
  if (!found || !found->WinHttpCheckPlatform()) return FailedAt(kPlatform);
  const WinHttpApi& api = *found;

  std::optional<CrackedUrl> target = CrackWebAddress(TextToWide(request.url));
  if (!target) return FailedAt(kAddress);
  // The fragment goes out escaped with the rest.
  std::string escaped = EscapedObjectName(WideToText(target->object));
  std::wstring objectName(escaped.begin(), escaped.end());

  std::wstring proxy = ProxyName(request.proxy, target->secure);
  InternetHandle session(
      api.WinHttpCloseHandle,
      api.WinHttpOpen(
          nullptr, proxy.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY,
          proxy.c_str(), WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return FailedAt(kSession);
  int timeout = TimeoutMilliseconds(request.timeoutSeconds);
  if (!api.WinHttpSetTimeouts(session.get(), timeout, timeout, timeout, timeout))
    return FailedAt(kTimeouts);

  InternetHandle connection(
      api.WinHttpCloseHandle,
      api.WinHttpConnect(session.get(), target->host.c_str(), target->port, 0));
  if (!connection) return FailedAt(kConnection);
  InternetHandle exchange(
      api.WinHttpCloseHandle,
      api.WinHttpOpenRequest(connection.get(), TextToWide(RequestVerb(request.method)).c_str(),
                             objectName.c_str(), nullptr, WINHTTP_NO_REFERER,
                             WINHTTP_DEFAULT_ACCEPT_TYPES,
                             target->secure ? WINHTTP_FLAG_SECURE : 0));
  if (!exchange) return FailedAt(kRequest);
  HINTERNET handle = exchange.get();
  // The receive time-out bounds the wait for the answer's headers as well;
  // Wine's WinHTTP keeps a separate 90 s for that unless told.
  if (!SetOption(api, handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, timeout))
    return FailedAt(kTimeouts);

  if (!SetCredentials(api, handle, WINHTTP_AUTH_TARGET_SERVER, request.userName,
                      request.password) ||
      !SetCredentials(api, handle, WINHTTP_AUTH_TARGET_PROXY, request.proxyUserName,
                      request.proxyPassword))
    return FailedAt(kCredentials, true);
  if (!SetOption(api, handle, WINHTTP_OPTION_SECURITY_FLAGS,
                 SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE |
                     SECURITY_FLAG_IGNORE_CERT_CN_INVALID | SECURITY_FLAG_IGNORE_CERT_DATE_INVALID))
    return FailedAt(kCertificates, true);
  // Without cookies to send, WinHTTP neither keeps nor sends any of its own;
  // with them its store stays on (and so does revocation checking).
  bool cookieOption =
      request.sendCookies.empty()
          ? SetOption(api, handle, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES)
          : SetOption(api, handle, WINHTTP_OPTION_ENABLE_FEATURE, WINHTTP_ENABLE_SSL_REVOCATION);
  if (!cookieOption) return FailedAt(kCookies, true);
  // Windows refuses a redirect from https to plain http by default; Wine
  // only when told. The answer is then the redirect itself.
  bool redirectOption =
      request.noRedirect
          ? SetOption(api, handle, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_REDIRECTS)
          : SetOption(api, handle, WINHTTP_OPTION_REDIRECT_POLICY,
                      WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP);
  if (!redirectOption) return FailedAt(kRedirects, true);

  // WinHTTP refuses an empty block (invalid parameter): a request without
  // header lines of its own is no failure.
  std::wstring block = WinHttpHeaderBlock(headerBlock);
  if (!api.WinHttpAddRequestHeaders(handle, block.c_str(), static_cast<DWORD>(block.size()),
                                    WINHTTP_ADDREQ_FLAG_ADD) &&
      !block.empty())
    return FailedAt(kHeaders);

  const Bytes& body = RequestBody(request);
  auto length = static_cast<DWORD>(body.size());
  if (!api.WinHttpSendRequest(
          handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
          body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(body.data()), length, length,
          0))
    return FailedAt(kSend);
  if (!api.WinHttpReceiveResponse(handle, nullptr)) return FailedAt(kNoAnswer);

  // Read straight into the body. Running out of memory is a read failure
  // too: a body cut short must not pass for a whole one.
  std::optional<Text> headers;
  if (auto raw = QueryHeader(api, handle, WINHTTP_QUERY_RAW_HEADERS_CRLF))
    headers = WideToText(*raw);
  bool readBroken = false;
  BodyBuffer received;
  if (headers) {
    std::uint64_t stated = StatedBodyLength(*headers, request.method);
    received.SetAnnounced(static_cast<std::size_t>(std::min<std::uint64_t>(stated, SIZE_MAX)));
  }
  auto room = [&](std::size_t ready) { return std::span(received.Extend(ready), ready); };
  auto filled = [&](std::span<char> space, std::size_t read) {
    received.DropTail(space.size() - read);
    return true;
  };
  try {
    readBroken = ReadBody(api, handle, room, filled) != ERROR_SUCCESS;
  } catch (const std::bad_alloc&) {
    readBroken = true;
  }
  Bytes answer;
  if (!received.Take(answer)) readBroken = true;
  if (!headers) return {.failure = readBroken ? std::optional(kRead) : std::nullopt};
  // Wine's WinHTTP takes a connection closed early for the body's end, and
  // any Content-Length for a count; the stated length is judged here as
  // libcurl judges it.
  BodyLength judged = JudgeBodyLength(*headers, answer.size(), request.method);
  if (judged == BodyLength::kRefused) return FailedAt(kNoAnswer);
  return {.headers = std::move(*headers),
          .body = std::move(answer),
          .bodyBroken = readBroken || judged == BodyLength::kCutShort};
}

}  // namespace velmora
