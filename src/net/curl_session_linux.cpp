/*
 * Sets up a CurlSession's shared options and hands a composed header block to curl as a header
 * list. Every line is copied into the caller's list, and names curl would otherwise add itself are
 * blanked with an empty "Name:" line unless the block already gives them.
 */
#include <array>
#include <string>
#include <string_view>

#include "net/curl_session.h"
#include "net/header_lines.h"
#include "text/ascii_case.h"

namespace velmora {

namespace {

// On failure the list is left as it was and still owned by lines.
bool Append(CurlHeaderList& lines, const std::string& line) {
  curl_slist* head = curl_slist_append(lines.get(), line.c_str());
  if (!head) return false;
  (void)lines.release();  // head is the same list, grown by one
  lines.reset(head);
  return true;
}

}  // namespace

// With no handle, ok_ starts false and each Set below skips curl_easy_setopt, because ok_ &&
// short-circuits.
CurlSession::CurlSession() : handle_(curl_easy_init()), ok_(handle_ != nullptr) {
  Set(CURLOPT_PROTOCOLS_STR, "http,https");
  Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Set(CURLOPT_NOSIGNAL, 1L);
}

CurlSession& CurlSession::FollowRedirects(long limit) {
  // MAXREDIRS is only set once FOLLOWLOCATION was accepted.
  return Set(CURLOPT_FOLLOWLOCATION, 1L).Set(CURLOPT_MAXREDIRS, limit);
}

bool SetHeaderLines(CURL* curl, const Text& block, CurlHeaderList& lines) {
  static constexpr std::array<std::string_view, 4> kTransportHeaders = {
      "Accept", "Expect", "Content-Type", "Proxy-Connection"};
  // Marks which of the four names the block already gives, so the caller's own line is kept and no
  // blanking line is added.
  std::array<bool, kTransportHeaders.size()> given{};

  for (const Text& headerLine : HeaderLines(block)) {
    std::string line = headerLine.bytes();
    std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      for (std::size_t i = 0; i < kTransportHeaders.size(); ++i)
        given[i] = given[i] || EqualIgnoringCase(line.substr(0, colon), kTransportHeaders[i]);
      // curl drops "Name:" with a blank value; "Name;" is its way to send one.
      if (line.find_first_not_of(' ', colon + 1) == std::string::npos) {
        // "X-Empty:   " becomes "X-Empty;", which curl sends as an empty header.
        line.resize(colon);
        line += ';';
      }
    }
    // On failure lines keeps what was appended so far and frees it when it goes.
    if (!Append(lines, line)) return false;
  }
  for (std::size_t i = 0; i < kTransportHeaders.size(); ++i) {
    // A bare "Accept:" makes curl leave out its own Accept line without sending one.
    if (!given[i] && !Append(lines, std::string(kTransportHeaders[i]) + ":")) return false;
  }
  // curl keeps only the pointer, so lines must stay alive until the transfer ends.
  return curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines.get()) == CURLE_OK;
}

}  // namespace velmora
