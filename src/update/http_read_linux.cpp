#include <chrono>
#include <cstddef>
#include <utility>

#include "sys/curl_handles.h"
#include "sys/curl_perform.h"
#include "update/http_read.h"
#include "update/http_read_limits.h"

namespace velmora {

namespace {

struct Page {
  Bytes body;
  bool tooLarge = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* context) {
  auto& page = *static_cast<Page*>(context);
  if (page.body.size() + size * count > kMaxPageBytes) {
    page.tooLarge = true;
    return 0;  // curl ends the transfer
  }
  page.body.append(data, size * count);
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
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(kMaxPageRedirects));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kPageConnectTimeout.count()));
  // curl counts the stall in whole seconds.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(
      c, CURLOPT_LOW_SPEED_TIME,
      static_cast<long>(
          std::chrono::duration_cast<std::chrono::seconds>(kPageStallTimeout).count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(kPageReadDeadline.count()));
  // An announced length over the cap ends the read before the body comes.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxPageBytes));
  Page page;
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &page);
  // Whatever else went wrong, the body holds what arrived before it: nothing
  // when the transfer never started, the bytes so far when it broke off. The
  // window stays live meanwhile.
  PerformOffThread(c);
  if (page.tooLarge) return {};
  return std::move(page.body);
}

}  // namespace velmora
