#pragma once
// WebRequest: one synchronous HTTP or HTTPS exchange.
//
// The caller fills a WebRequestInput (every field but url has its default)
// and passes a WebResponse whose fields it may have preset: an output is
// written only when the exchange gets to the point that produces it, so an
// output that is not reached keeps what the caller put there. Failures are
// reported in failure, with their numbered text in statusText, and an empty
// result.

#include <optional>

#include "net/request_failure.h"
#include "net/web_request_input.h"
#include "text/text.h"

namespace velmora {

struct WebResponse {
  Text receivedCookies{};  // in/out: collected cookies are appended to what it holds
  Text responseHeaders{};  // raw header block of the final response, CRLF lines
  Text redirectLocation{};
  Text statusText{};  // status line from its 10th byte ("200 OK"), or a failure text
  // Written with statusText: the failure whose text it holds, or none for a status.
  std::optional<RequestFailure> failure{};
  // The body as it came; the result shares it when it needs no decoding.
  SharedBytes responseBody{};
};

// Returns the body as Text (up to its first zero byte), decoded from the
// charset that an HTML meta tag near its start declares; empty on failure.
Text WebRequest(const WebRequestInput& request, WebResponse& response);

// For callers that want the body only.
inline Text WebRequest(const WebRequestInput& request) {
  WebResponse ignored;
  return WebRequest(request, ignored);
}

}  // namespace velmora
