#include <chrono>
#include <string_view>

#include "net/curl_session.h"
#include "net/curl_transfer.h"
#include "net/page_read.h"
#include "net/page_read_limits.h"

namespace velmora {

namespace {

struct PageSink final : TransferSink {
  explicit PageSink(PageSoFar& soFar) : page(soFar) {}
  bool Write(std::string_view bytes) override { return page.Append(bytes); }
  PageSoFar& page;
};

}  // namespace

void ReadPage(const Text& address, std::chrono::steady_clock::time_point deadline,
              PageSoFar& page) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  CurlHeaderList headers(curl_slist_append(nullptr, "Accept: */*"));
  if (!headers || left.count() <= 0) return;
  CurlSession curl;
  curl.Set(CURLOPT_URL, address.c_str())
      .Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0))
      .Set(CURLOPT_HTTPHEADER, headers.get())
      .Set(CURLOPT_USERAGENT, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)")
      .FollowRedirects(kMaxPageRedirects)
      .Set(CURLOPT_SSL_VERIFYPEER, 1L)
      .Set(CURLOPT_SSL_VERIFYHOST, 2L)
      .Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kPageConnectTimeout.count()))
      .Set(CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()))
      // An announced length over the cap ends the read before the body comes.
      .Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxPageBytes));
  // Whatever else went wrong, the page holds what arrived before it: nothing
  // when the transfer never started, the bytes so far when it broke off.
  PageSink sink(page);
  if (curl) RunTransfer(curl.get(), sink, static_cast<long>(kPageStallTimeout.count()));
}

}  // namespace velmora
