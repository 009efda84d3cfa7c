#pragma once
// How an exchange ends for the caller, the same for both transports: at a
// failure, or with an answer that has been read.

#include "http/request_failure.h"
#include "http/web_request.h"
#include "text/text.h"

namespace velmora {

// Writes the failure and its text into the response, and nothing else.
void MarkFailed(WebResponse& response, RequestFailure failure);

// Marks the failure, lets pending events run and returns the empty Text.
Text Fail(WebResponse& response, RequestFailure failure);

// The same without the events: the option failures of credentials,
// certificates, cookies and redirects return at once.
Text FailAtOnce(WebResponse& response, RequestFailure failure);

// The steps after the read: the header block and the status, the cookies and
// the redirect target, the body and its declared charset. A body that broke
// off keeps the read failure in failure and statusText, so that a cut-short answer never
// passes for a whole one; headers, cookies and the bytes that came are still
// handed out. Returns the body as Text.
Text FinishExchange(const WebRequestInput& request, WebResponse& response, const Text& headers,
                    Bytes body, bool bodyBroken);

}  // namespace velmora
