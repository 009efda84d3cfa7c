// The request's header lines and request line as they go to curl, for any
// caller input. Every line curl gets is one line: no CR or LF inside it. The
// address's part of the request line holds only printable ASCII.

#include "fuzz/fuzz_input.h"
#include "http/request_headers.h"
#include "net/curl_session.h"
#include "net/url_parts.h"

using namespace velmora;
using namespace velmora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  WebRequestInput request;
  request.url = Text(input.Field());
  request.method = input.Number();
  request.defaultHeaders = !input.Flag();
  request.normaliseHeaders = !input.Flag();
  request.sendCookies = Text(input.Field());
  request.extraHeaders = Text(input.Rest());

  Text block = ComposeRequestHeaders(request);
  static CurlEasy curl(curl_easy_init());
  FUZZ_CHECK(curl != nullptr);
  CurlHeaderList lines;
  FUZZ_CHECK(SetHeaderLines(curl.get(), block, lines));
  for (const curl_slist* line = lines.get(); line; line = line->next) {
    std::string_view text(line->data);
    FUZZ_CHECK(!text.empty() && !HasLineBreak(text));
  }

  if (std::optional<UrlParts> parts = SplitUrl(request.url)) {
    for (char c : EscapedObjectName(parts->objectName)) FUZZ_CHECK(c > ' ' && c < 0x7F && c != '#');
    if (IsUsableEndpoint(parts->host, parts->port)) {
      for (char c : parts->host.view())
        FUZZ_CHECK(static_cast<unsigned char>(c) > ' ' && c != 0x7F);
      FUZZ_CHECK(!HasLineBreak(TransportUrl(*parts)));
    }
  }
  return 0;
}
