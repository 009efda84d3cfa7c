#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "net/curl_session.h"
#include "net/curl_transfer.h"
#include "net/exchange.h"
#include "net/header_lines.h"
#include "net/url_parts.h"
#include "text/ascii_case.h"
#include "text/charset.h"

namespace velmora {

namespace {

// The options of one request, grouped by the failure each group reports.
// The session turns false, for good, once curl refuses an option.

// HTTP/1.1 always; the named proxy, or none at all whatever the environment says.
CurlSession& SetSession(CurlSession& curl, const Text& proxy) {
  return curl
      .Set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1})
      // "" rather than unset: an unset proxy would be taken from http_proxy
      // and the like, and NO_PROXY would still exempt hosts from a named one.
      .Set(CURLOPT_PROXY, TextToUtf8(proxy).c_str())
      .Set(CURLOPT_NOPROXY, "")
      // The path goes out as the caller wrote it, "/../" included.
      .Set(CURLOPT_PATH_AS_IS, 1L)
      // Measured: a 200 MB body arrives in about half the time with 512 kB
      // reads than with the default 16 kB. libcurl's largest, 10 MiB, is no
      // faster on loopback and adds its 10 MiB to every large answer's peak.
      .Set(CURLOPT_BUFFERSIZE, 512L * 1024);
}

// Whether the request carries a body: any non-empty one (never for HEAD),
// and always for POST and PUT, so that they state a Content-Length.
bool SendsBody(int method, const Bytes& body) {
  if (method == kHttpHead) return false;
  return !body.empty() || method == kHttpPost || method == kHttpPut;
}

CurlSession& SetTarget(CurlSession& curl, const std::string& url, int method, bool sendsBody) {
  curl.Set(CURLOPT_URL, url.c_str());
  const Text& verb = RequestVerb(method);
  // HEAD through CUSTOMREQUEST would make curl wait for a body.
  if (verb == Text("HEAD")) return curl.Set(CURLOPT_NOBODY, 1L);
  // Plain GET and POST stay curl's own methods rather than custom verbs.
  if (verb == Text("POST")) return curl.Set(CURLOPT_POST, 1L);
  if (verb == Text("GET") && !sendsBody) return curl;
  return curl.Set(CURLOPT_CUSTOMREQUEST, verb.c_str());
}

CurlSession& SetCredentials(CurlSession& curl, const WebRequestInput& request) {
  // Names and passwords go out as their code page 936 bytes.
  if (!request.userName.empty() && !request.password.empty()) {
    curl.Set(CURLOPT_USERNAME, request.userName.c_str())
        .Set(CURLOPT_PASSWORD, request.password.c_str())
        .Set(CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
  }
  if (!request.proxyUserName.empty() && !request.proxyPassword.empty()) {
    curl.Set(CURLOPT_PROXYUSERNAME, request.proxyUserName.c_str())
        .Set(CURLOPT_PROXYPASSWORD, request.proxyPassword.c_str())
        .Set(CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
  }
  return curl;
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

// The block without the lines that belong to the request's own host, cut
// into lines as SetHeaderLines cuts them.
Text WithoutOriginLines(const Text& block) {
  static constexpr std::array<std::string_view, 3> kOriginHeaders = {"Authorization", "Cookie",
                                                                     "Host"};
  std::string kept;
  for (const Text& line : HeaderLines(block)) {
    std::size_t colon = line.view().find(':');
    bool origin = colon != std::string_view::npos &&
                  std::ranges::any_of(kOriginHeaders, [&](std::string_view h) {
                    return EqualIgnoringCase(line.view().substr(0, colon), h);
                  });
    if (origin) continue;
    kept += line.view();
    kept += "\r\n";
  }
  return Text(kept);
}

// Sets up the next hop on the handle.
CurlSession& PrepareHop(CurlSession& curl, const WebRequestInput& request, const UrlParts& origin,
                        const UrlParts& hop, const std::string& target, curl_slist* lines) {
  bool home = SameOrigin(hop, origin);
  // A proxy named for a plain-http address serves plain http only.
  bool direct = hop.secure && !origin.secure;
  bool credentials = home && !request.userName.empty() && !request.password.empty();
  return curl.Set(CURLOPT_URL, target.c_str())
      .Set(CURLOPT_PROXY, direct ? "" : TextToUtf8(request.proxy).c_str())
      .Set(CURLOPT_USERNAME, credentials ? request.userName.c_str() : nullptr)
      .Set(CURLOPT_PASSWORD, credentials ? request.password.c_str() : nullptr)
      .Set(CURLOPT_HTTPHEADER, lines);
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
Transfer RunFollowingRedirects(CurlSession& curl, const WebRequestInput& request,
                               const UrlParts& origin, const Text& headerBlock,
                               curl_slist* homeLines, long stallMilliseconds) {
  Transfer transfer = RunTransfer(curl.get(), stallMilliseconds);
  if (request.noRedirect) return transfer;

  CurlHeaderList awayLines;
  if (!SetHeaderLines(curl.get(), WithoutOriginLines(headerBlock), awayLines)) return transfer;
  UrlParts current = origin;
  int method = request.method;
  for (int redirects = 0; transfer.outcome == TransferOutcome::kComplete; ++redirects) {
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    std::optional<std::string> target = RedirectTarget(curl.get(), status);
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
      if (!curl.Set(CURLOPT_HTTPGET, 1L).Set(CURLOPT_CUSTOMREQUEST, nullptr)) break;
    }
    curl_slist* lines = SameOrigin(*hop, origin) ? homeLines : awayLines.get();
    if (!PrepareHop(curl, request, origin, *hop, *target, lines)) break;
    current = *hop;
    transfer = RunTransfer(curl.get(), stallMilliseconds);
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
    if (!curl || !SetSession(curl, request.proxy)) return FailedAt(kSession);
    long timeout = TimeoutMilliseconds(request.timeoutSeconds);
    if (!curl.Set(CURLOPT_CONNECTTIMEOUT_MS, timeout)) return FailedAt(kTimeouts);

    const Bytes& body = RequestBody(request);
    bool sendsBody = SendsBody(request.method, body);
    if (!SetTarget(curl, TransportUrl(*parts), request.method, sendsBody))
      return FailedAt(kRequest);
    if (!SetCredentials(curl, request)) return FailedAt(kCredentials, true);
    if (!curl.Set(CURLOPT_SSL_VERIFYPEER, 0L).Set(CURLOPT_SSL_VERIFYHOST, 0L))
      return FailedAt(kCertificates, true);
    // An empty file name starts the in-memory engine without reading a file.
    if (!request.sendCookies.empty() && !curl.Set(CURLOPT_COOKIEFILE, ""))
      return FailedAt(kCookies, true);
    if (!curl.Set(CURLOPT_FOLLOWLOCATION, 0L)) return FailedAt(kRedirects, true);

    CurlHeaderList headerLines;
    if (!SetHeaderLines(curl.get(), headerBlock, headerLines)) return FailedAt(kHeaders);
    if (sendsBody && !curl.Set(CURLOPT_POSTFIELDS, body.data())
                          .Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())))
      return FailedAt(kSend);

    transfer =
        RunFollowingRedirects(curl, request, *parts, headerBlock, headerLines.get(), timeout);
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
