/*
 * Follows redirects outside curl, one transfer per hop on the same handle: each completed 3xx
 * answer yields a resolved target, which is judged, may switch the method, and is set up by
 * PrepareHop before the next transfer. Lines for other origins come from WithoutOriginLines, built
 * once before the loop.
 */
#include "http/curl_redirects.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "http/ascii_case.h"
#include "http/curl_options.h"
#include "text/charset.h"

namespace velmora {

namespace {

// Counts hops already followed: with 10 behind, an 11th redirect ends as kNoAnswer instead of
// being taken.
constexpr int kMaxRedirects = 10;

// Origin is scheme, port and host, the host compared without case; the path plays no part.
bool SameOrigin(const UrlParts& a, const UrlParts& b) {
  return a.secure == b.secure && a.port == b.port &&
         EqualIgnoringCase(a.host.view(), b.host.view());
}

// The absolute address a 3xx answer points at, as curl resolves its Location.
std::optional<std::string> RedirectTarget(CURL* curl, long status) {
  char* target = nullptr;
  // Only a 3xx asks curl; a 3xx without a usable Location gives no target and so ends the loop
  // with that answer.
  if (status / 100 != 3 || curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &target) != CURLE_OK ||
      !target)
    return std::nullopt;
  return std::string(target);
}

bool SwitchesToGet(long status, int method) {
  // 303 turns every method but HEAD into GET; 301 and 302 switch only POST, so a PUT after 302
  // stays PUT.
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
    // Only one break byte is dropped, so CR LF leaves an empty line behind, which the check below
    // skips.
    rest.remove_prefix(std::min(end + 1, rest.size()));
    std::string_view name = line.substr(0, line.find(':'));
    // A line without a colon is never an origin line and is kept. Example: "Host: a\r\nX: b" keeps
    // only "X: b\r\n".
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
  // Credentials go only to hops of the request's own origin; elsewhere the nullptr options clear
  // what an earlier hop set.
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

}  // namespace

Transfer RunFollowingRedirects(CURL* curl, const WebRequestInput& request, const UrlParts& origin,
                               const Text& headerBlock, curl_slist* homeLines,
                               long stallMilliseconds) {
  Transfer transfer = RunTransfer(curl, stallMilliseconds);
  // With noRedirect the first answer stands, even when it is itself a redirect.
  if (request.noRedirect) return transfer;

  CurlHeaderList awayLines;
  if (!SetHeaderLines(curl, WithoutOriginLines(headerBlock), awayLines)) return transfer;
  UrlParts current = origin;
  int method = request.method;
  for (int redirects = 0; transfer.outcome == TransferOutcome::kComplete; ++redirects) {
    long status = 0;
    // A failed query leaves status 0, which RedirectTarget treats as no redirect.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    std::optional<std::string> target = RedirectTarget(curl, status);
    if (!target) break;
    std::optional<UrlParts> hop = SplitUrl(Text(*target));
    // Leaving https for plain http would expose what the secure hop protected.
    if (!hop || (current.secure && !hop->secure)) break;
    // Reached only for a valid redirect target, so a final answer after ten hops still stands.
    if (redirects == kMaxRedirects) {
      transfer.outcome = TransferOutcome::kNoAnswer;
      break;
    }
    if (SwitchesToGet(status, method)) {
      method = kHttpGet;
      // Clearing CUSTOMREQUEST keeps a custom verb from overriding the GET; the switched method
      // holds for all later hops.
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

}  // namespace velmora
