/*
 * Builds the shared handle and its option presets, each of which goes through Set.
 */
#include "sys/curl_session.h"

namespace velmora {

// ok_ is declared after handle_, so it sees the made handle; when curl_easy_init fails, every Set
// below skips curl.
CurlSession::CurlSession() : handle_(curl_easy_init()), ok_(handle_ != nullptr) {
  Set(CURLOPT_PROTOCOLS_STR, "http,https");
  Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Set(CURLOPT_NOSIGNAL, 1L);
}

CurlSession& CurlSession::FollowRedirects(long limit) {
  return Set(CURLOPT_FOLLOWLOCATION, 1L).Set(CURLOPT_MAXREDIRS, limit);
}

CurlSession& CurlSession::FailStallsAfter(long seconds) {
  return Set(CURLOPT_LOW_SPEED_LIMIT, 1L).Set(CURLOPT_LOW_SPEED_TIME, seconds);
}

}  // namespace velmora
