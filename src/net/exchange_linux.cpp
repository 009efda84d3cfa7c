#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "net/curl_session.h"
#include "net/curl_transfer.h"
#include "net/exchange.h"
#include "net/header_lines.h"
#include "net/request_timeout.h"
#include "net/request_verb.h"
#include "net/url_parts.h"
#include "text/ascii_case.h"
#include "text/charset.h"

namespace velmora {

namespace {

// The options of one request, grouped by the failure each group reports.
// Each setter returns false when curl refuses an option of its group.

bool AllOk(std::initializer_list<CURLcode> codes) {
  return std::ranges::all_of(codes, [](CURLcode code) { return code == CURLE_OK; });
}

// On a CurlSession's handle: HTTP/1.1 always; the named proxy, or none at all
// whatever the environment says.
bool SetSession(CURL* curl, const Text& proxy) {
  return AllOk({
      curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1}),
      // "" rather than unset: an unset proxy would be taken from http_proxy
      // and the like, and NO_PROXY would still exempt hosts from a named one.
      curl_easy_setopt(curl, CURLOPT_PROXY, TextToUtf8(proxy).c_str()),
      curl_easy_setopt(curl, CURLOPT_NOPROXY, ""),
      // The path goes out as the caller wrote it, "/../" included.
      curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L),
      // Measured: a 200 MB body arrives in about half the time with 512 kB
      // reads than with the default 16 kB. libcurl's largest, 10 MiB, is no
      // faster on loopback and adds its 10 MiB to every large answer's peak.
      curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 512L * 1024),
  });
}

bool SetConnectTimeout(CURL* curl, long milliseconds) {
  return curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, milliseconds) == CURLE_OK;
}

// Whether the request carries a body: any non-empty one (never for HEAD),
// and always for POST and PUT, so that they state a Content-Length.
bool SendsBody(int method, const Bytes& body) {
  if (method == kHttpHead) return false;
  return !body.empty() || method == kHttpPost || method == kHttpPut;
}

bool SetTarget(CURL* curl, const std::string& url, int method, bool sendsBody) {
  if (curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) != CURLE_OK) return false;
  const Text& verb = RequestVerb(method);
  // HEAD through CUSTOMREQUEST would make curl wait for a body.
  if (verb == Text("HEAD")) return curl_easy_setopt(curl, CURLOPT_NOBODY, 1L) == CURLE_OK;
  // Plain GET and POST stay curl's own methods rather than custom verbs.
  if (verb == Text("POST")) return curl_easy_setopt(curl, CURLOPT_POST, 1L) == CURLE_OK;
  if (verb == Text("GET") && !sendsBody) return true;
  return curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.c_str()) == CURLE_OK;
}

bool SetCredentials(CURL* curl, const WebRequestInput& request) {
  bool ok = true;
  // Names and passwords go out as their code page 936 bytes.
  if (!request.userName.empty() && !request.password.empty()) {
    ok = AllOk({
        curl_easy_setopt(curl, CURLOPT_USERNAME, request.userName.c_str()),
        curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str()),
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC),
    });
  }
  if (ok && !request.proxyUserName.empty() && !request.proxyPassword.empty()) {
    ok = AllOk({
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, request.proxyUserName.c_str()),
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, request.proxyPassword.c_str()),
        curl_easy_setopt(curl, CURLOPT_PROXYAUTH, CURLAUTH_BASIC),
    });
  }
  return ok;
}

bool IgnoreCertificateErrors(CURL* curl) {
  return AllOk({
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L),
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L),
  });
}

bool SetCookieEngine(CURL* curl, bool on) {
  // An empty file name starts the in-memory engine without reading a file.
  return !on || curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "") == CURLE_OK;
}

bool SetRedirects(CURL* curl) {
  return curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
}

bool SetBody(CURL* curl, const Bytes& body) {
  return AllOk({
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data()),
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())),
  });
}

// Redirects, followed hop by hop outside curl so that every hop is judged by
// its own scheme, the way the platform's own HTTP client judges it.

constexpr int kMaxRedirects = 10;

bool SameOrigin(const UrlParts& a, const UrlParts& b) {
  return a.secure == b.secure && a.port == b.port &&
         EqualIgnoringCase(a.host.view(), b.host.view());
}

// The absolute address a 3xx answer points at, as curl resolves its Location.
std::optional<std::string> RedirectTarget(CURL* curl, long status) {
  char* target = nullptr;
  if (status / 100 != 3 || curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &target) != CURLE_OK ||
      !target)
    return std::nullopt;
  return std::string(target);
}

bool SwitchesToGet(long status, int method) {
  if (status == 303) return method != kHttpHead;
  return (status == 301 || status == 302) && method == kHttpPost;
}

// The block without the lines that belong to the request's own host. Lines
// end at every CR and LF, as SetHeaderLines cuts them.
Text WithoutOriginLines(const Text& block) {
  static constexpr std::array<std::string_view, 3> kOriginHeaders = {"Authorization", "Cookie",
                                                                     "Host"};
  std::string kept;
  std::string_view rest = block.view();
  while (!rest.empty()) {
    std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    std::string_view name = line.substr(0, line.find(':'));
    bool origin = line.find(':') != std::string_view::npos &&
                  std::ranges::any_of(kOriginHeaders, [&](std::string_view h) {
                    return EqualIgnoringCase(name, h);
                  });
    if (line.empty() || origin) continue;
    kept += line;
    kept += "\r\n";
  }
  return Text(kept);
}

// Sets up the next hop on the handle; false when curl refuses an option.
bool PrepareHop(CURL* curl, const WebRequestInput& request, const UrlParts& origin,
                const UrlParts& hop, const std::string& target, curl_slist* lines) {
  bool home = SameOrigin(hop, origin);
  // A proxy named for a plain-http address serves plain http only.
  bool direct = hop.secure && !origin.secure;
  bool credentials = home && !request.userName.empty() && !request.password.empty();
  return curl_easy_setopt(curl, CURLOPT_URL, target.c_str()) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_PROXY, direct ? "" : TextToUtf8(request.proxy).c_str()) ==
             CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_USERNAME,
                          credentials ? request.userName.c_str() : nullptr) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_PASSWORD,
                          credentials ? request.password.c_str() : nullptr) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines) == CURLE_OK;
}

// Runs the transfer prepared on curl (which must not follow redirects
// itself) and, unless request.noRedirect, follows up to 10 redirects, each
// as a transfer of its own on the same handle, so that cookies and
// connections carry over. A hop's answer is the result when it is no
// redirect, when its target is neither http nor https, and when it leads
// from https to plain http. More redirects than 10 end as kNoAnswer.
//
// A proxy named for a plain-http address carries the plain-http hops only;
// an https hop goes direct. 303, and 301 or 302 after POST, go on with GET
// and no body. Server credentials and the block's Authorization, Cookie and
// Host lines go only to the scheme, host and port of the request's own address.
// homeLines are the block's lines as SetHeaderLines made them for the first hop.
Transfer RunFollowingRedirects(CURL* curl, const WebRequestInput& request, const UrlParts& origin,
                               const Text& headerBlock, curl_slist* homeLines,
                               long stallMilliseconds) {
  Transfer transfer = RunTransfer(curl, stallMilliseconds);
  if (request.noRedirect) return transfer;

  CurlHeaderList awayLines;
  if (!SetHeaderLines(curl, WithoutOriginLines(headerBlock), awayLines)) return transfer;
  UrlParts current = origin;
  int method = request.method;
  for (int redirects = 0; transfer.outcome == TransferOutcome::kComplete; ++redirects) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    std::optional<std::string> target = RedirectTarget(curl, status);
    if (!target) break;
    std::optional<UrlParts> hop = SplitUrl(Text(*target));
    // Leaving https for plain http would expose what the secure hop protected.
    if (!hop || (current.secure && !hop->secure)) break;
    if (redirects == kMaxRedirects) {
      transfer.outcome = TransferOutcome::kNoAnswer;
      break;
    }
    if (SwitchesToGet(status, method)) {
      method = kHttpGet;
      if (curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L) != CURLE_OK ||
          curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr) != CURLE_OK)
        break;
    }
    curl_slist* lines = SameOrigin(*hop, origin) ? homeLines : awayLines.get();
    if (!PrepareHop(curl, request, origin, *hop, *target, lines)) break;
    current = *hop;
    transfer = RunTransfer(curl, stallMilliseconds);
  }
  return transfer;
}

}  // namespace

Exchange RunExchange(const WebRequestInput& request, const Text& headerBlock) {
  using enum RequestFailure;
  std::optional<UrlParts> parts = SplitUrl(request.url);
  if (!parts) return FailedAt(kAddress);

  Transfer transfer;
  {
    CurlSession curl;
    if (!curl || !SetSession(curl.get(), request.proxy)) return FailedAt(kSession);
    long timeout = TimeoutMilliseconds(request.timeoutSeconds);
    if (!SetConnectTimeout(curl.get(), timeout)) return FailedAt(kTimeouts);

    const Bytes& body = request.bodyBytes.empty() ? request.bodyText.bytes() : request.bodyBytes;
    bool sendsBody = SendsBody(request.method, body);
    if (!SetTarget(curl.get(), TransportUrl(*parts), request.method, sendsBody))
      return FailedAt(kRequest);
    if (!SetCredentials(curl.get(), request)) return FailedAt(kCredentials, true);
    if (!IgnoreCertificateErrors(curl.get())) return FailedAt(kCertificates, true);
    if (!SetCookieEngine(curl.get(), !request.sendCookies.empty())) return FailedAt(kCookies, true);
    if (!SetRedirects(curl.get())) return FailedAt(kRedirects, true);

    CurlHeaderList headerLines;
    if (!SetHeaderLines(curl.get(), headerBlock, headerLines)) return FailedAt(kHeaders);
    if (sendsBody && !SetBody(curl.get(), body)) return FailedAt(kSend);

    transfer =
        RunFollowingRedirects(curl.get(), request, *parts, headerBlock, headerLines.get(), timeout);
  }  // the session and its receive buffer end before the answer is handed on
  switch (transfer.outcome) {
    case TransferOutcome::kBadAddress:
      return FailedAt(kAddress);
    case TransferOutcome::kNotSent:
      return FailedAt(kSend);
    case TransferOutcome::kNoAnswer:
      return FailedAt(kNoAnswer);
    case TransferOutcome::kBodyBroken:
    case TransferOutcome::kComplete:
      break;
  }
  return {.headers = Text(transfer.headers),
          .body = std::move(transfer.body),
          .bodyBroken = transfer.outcome == TransferOutcome::kBodyBroken};
}

}  // namespace velmora
