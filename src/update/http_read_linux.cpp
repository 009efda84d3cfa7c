#include <cstddef>
#include <utility>

#include "sys/curl_handles.h"
#include "update/http_read.h"

namespace velmora {

namespace {

// The read blocks the window, so a dead, black-holed or endless server must
// cost little: each attempt ends after 2 s whatever the server does, and no
// real update page comes near 4 MiB.
constexpr long kConnectTimeoutMs = 2000;
constexpr long kStallSeconds = 2;
constexpr long kWholeReadMs = 2000;
constexpr std::size_t kSizeCap = 4 << 20;

struct Body {
  Bytes bytes;
  bool overCap = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* context) {
  auto& body = *static_cast<Body*>(context);
  if (body.bytes.size() + size * count > kSizeCap) {
    body.overCap = true;
    return 0;  // curl ends the transfer
  }
  body.bytes.append(data, size * count);
  return size * count;
}

}  // namespace

Bytes HttpRead(const Text& address) {
  CurlEasy curl(curl_easy_init());
  if (!curl) return {};
  CurlHeaderList headers(curl_slist_append(nullptr, "Accept: */*"));
  if (!headers) return {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, address.c_str());
  // Nothing but web pages: neither the address nor a redirect may reach a
  // local file or another protocol.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, kWholeReadMs);
  Body body;
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  // Whatever went wrong, the body holds what arrived before it: nothing when
  // the transfer never started, the bytes so far when it broke off. A page
  // over the cap is no page at all.
  curl_easy_perform(c);
  return body.overCap ? Bytes() : std::move(body.bytes);
}

}  // namespace velmora
