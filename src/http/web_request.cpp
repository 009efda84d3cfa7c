#include "http/web_request.h"

#include <memory>
#include <optional>
#include <utility>

#include "http/request_headers.h"
#include "http/response_cookies.h"
#include "net/exchange.h"
#include "sys/event_loop.h"
#include "sys/off_thread.h"
#include "text/charset_decoding.h"
#include "text/search.h"
#include "text/text_ops.h"

namespace velmora {

namespace {

// "HTTP/1.1 200 OK\r\n..." gives "200 OK": from byte 10 to the line's end.
Text StatusOf(const Text& headers) {
  int end = FindText(headers, Text("\r\n"), 10);
  return end == -1 ? Text() : FirstBytes(BytesFrom(headers, 10), end - 10);
}

// Writes the failure and its text into the response, and nothing else.
void MarkFailed(WebResponse& response, RequestFailure failure) {
  response.failure = failure;
  response.statusText = FailureText(failure);
}

// Marks the failure, when there is one, and lets pending events run unless
// told not to.
Text Failed(WebResponse& response, std::optional<RequestFailure> failure, bool runsEvents = true) {
  if (failure) MarkFailed(response, *failure);
  if (runsEvents) ProcessPendingEvents();
  return Text();
}

// The steps after the read: the header block and the status, the cookies and
// the redirect target, the body and its declared charset. A body that broke
// off keeps the read failure in failure and statusText, so that a cut-short
// answer never passes for a whole one; headers, cookies and the bytes that
// came are still handed out.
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
  // The body is held once: the result shares it unless it is decoded.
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

}  // namespace

// What leaves the window's thread, the same on both platforms: the whole
// exchange with the transport, then the search for the declared charset and
// the decoding; the window handles its events meanwhile. The exchange's
// worker has a copy of the request and shares only the outcome, so that a
// wait ended by closing the window can leave it behind: Wine's WinHTTP goes
// on with a blocked call until its time-out whatever handle is closed, and
// the program is on its way out.
Text WebRequest(const WebRequestInput& request, WebResponse& response) {
  Text headerBlock = ComposeRequestHeaders(request);
  auto exchange = std::make_shared<Exchange>();
  // A worker left behind still writes to the outcome: it is not looked at.
  if (!RunOffThreadUntilAborted(
          [request, headerBlock, exchange] { *exchange = RunExchange(request, headerBlock); }))
    return Failed(response, RequestFailure::kNoAnswer);
  if (!exchange->headers) return Failed(response, exchange->failure, !exchange->failsWithoutEvents);
  return FinishExchange(request, response, *exchange->headers, std::move(exchange->body),
                        exchange->bodyBroken);
}

}  // namespace velmora
