#include "http/finish_exchange.h"

#include <optional>
#include <utility>

#include "http/charset_decoding.h"
#include "http/response_cookies.h"
#include "sys/event_loop.h"
#include "sys/off_thread.h"
#include "text/search.h"
#include "text/text_ops.h"

namespace velmora {

namespace {

// "HTTP/1.1 200 OK\r\n..." gives "200 OK": from byte 10 to the line's end.
Text StatusOf(const Text& headers) {
  int end = FindText(headers, Text("\r\n"), 10);
  return end == -1 ? Text() : FirstBytes(BytesFrom(headers, 10), end - 10);
}

}  // namespace

void MarkFailed(WebResponse& response, RequestFailure failure) {
  response.failure = failure;
  response.statusText = FailureText(failure);
}

Text Fail(WebResponse& response, RequestFailure failure) {
  MarkFailed(response, failure);
  ProcessPendingEvents();
  return Text();
}

Text FailAtOnce(WebResponse& response, RequestFailure failure) {
  MarkFailed(response, failure);
  return Text();
}

Text FinishExchange(const WebRequestInput& request, WebResponse& response, const Text& headers,
                    Bytes body, bool bodyBroken) {
  response.responseHeaders = headers;
  if (bodyBroken) {
    MarkFailed(response, RequestFailure::kRead);
  } else {
    response.failure.reset();
    response.statusText = StatusOf(headers);
  }
  ProcessResponseHeaders(response.responseHeaders, request.sendCookies, request.mergeCookies,
                         response.receivedCookies, response.redirectLocation);
  response.responseBody = SharedBytes(std::move(body));
  // Searching and decoding a large body takes a while: it runs off the
  // window's thread, which handles its events meanwhile. The body is held
  // once: the result shares it unless it is decoded.
  const SharedBytes& received = response.responseBody;
  Text result;
  RunOffThread([&] {
    std::optional<Text> decoded = DecodeDeclaredCharset(received.bytes());
    result = decoded ? std::move(*decoded) : Text(received);
  });
  // Events run once decoding is done, and again before the return.
  ProcessPendingEvents();
  ProcessPendingEvents();
  return result;
}

}  // namespace velmora
