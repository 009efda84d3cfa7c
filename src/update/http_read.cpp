#include "update/http_read.h"

#include <cstddef>

#include "sys/curl_handles.h"
#include "sys/curl_perform.h"

namespace velmora {

namespace {

// The read blocks the window, and the check makes up to three reads with
// three 200 ms pauses: a whole read of at most 2 s keeps the check within
// 6.6 s whatever the network or the server does. A black-holed host costs
// 1.5 s a read, a server that stops sending 1 s.
constexpr long kConnectTimeoutMs = 1500;
constexpr long kStallSeconds = 1;
constexpr long kWholeReadMs = 2000;
// Far beyond any real update page; a page over it is no page at all.
constexpr std::size_t kMaxPageBytes = 4 << 20;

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
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, kWholeReadMs);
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
  return page.body;
}

}  // namespace velmora
