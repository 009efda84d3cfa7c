#include <chrono>
#include <cstddef>
#include <utility>

#include "sys/curl_session.h"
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
  CurlHeaderList headers(curl_slist_append(nullptr, "Accept: */*"));
  if (!headers) return {};
  Page page;
  CurlSession curl;
  curl.Set(CURLOPT_URL, address.c_str())
      .Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0))
      .Set(CURLOPT_HTTPHEADER, headers.get())
      .Set(CURLOPT_USERAGENT, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)")
      .FollowRedirects(kMaxPageRedirects)
      .Set(CURLOPT_SSL_VERIFYPEER, 1L)
      .Set(CURLOPT_SSL_VERIFYHOST, 2L)
      .Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kPageConnectTimeout.count()))
      // curl counts the stall in whole seconds.
      .FailStallsAfter(static_cast<long>(
          std::chrono::duration_cast<std::chrono::seconds>(kPageStallTimeout).count()))
      .Set(CURLOPT_TIMEOUT_MS, static_cast<long>(kPageReadDeadline.count()))
      // An announced length over the cap ends the read before the body comes.
      .Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxPageBytes))
      .Set(CURLOPT_WRITEFUNCTION, AppendBody)
      .Set(CURLOPT_WRITEDATA, &page);
  if (!curl) return {};
  // Whatever else went wrong, the body holds what arrived before it: nothing
  // when the transfer never started, the bytes so far when it broke off. The
  // window stays live meanwhile.
  PerformOffThread(curl.get());
  if (page.tooLarge) return {};
  return std::move(page.body);
}

}  // namespace velmora
