#pragma once
// One request on the platform's transport (exchange_linux.cpp: libcurl,
// exchange_win.cpp: WinHTTP), for the request engine. It blocks the calling
// thread, touches nothing of the caller's, and ends within a tenth of a
// second once waits are aborted where the transport lets it.

#include <optional>

#include "net/request_failure.h"
#include "net/web_request_input.h"
#include "text/text.h"

namespace velmora {

struct Exchange {
  // The final answer's raw header block (CRLF lines); none when no answer is
  // to be worked through, failure then says why (when anything failed).
  std::optional<Text> headers{};
  Bytes body{};             // as it came
  bool bodyBroken = false;  // the body broke off or was cut short
  std::optional<RequestFailure> failure{};
  // A refused option (credentials, certificates, cookies, redirects) fails
  // without the events that every other failure lets run.
  bool failsWithoutEvents = false;
};

// The exchange that failed at that step.
inline Exchange FailedAt(RequestFailure failure, bool withoutEvents = false) {
  return {.failure = failure, .failsWithoutEvents = withoutEvents};
}

// Sends request with headerBlock (the engine's composed header lines) and
// reads the answer whole.
Exchange RunExchange(const WebRequestInput& request, const Text& headerBlock);

}  // namespace velmora
