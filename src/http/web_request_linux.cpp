/*
 * The curl transport of WebRequest: it checks the address, opens a CurlSession and sets each group
 * of options in turn, ending at the first refusal with that group's failure, then runs the
 * transfer with its redirects and maps the outcome onto a failure or onto FinishExchange.
 */
#include <optional>
#include <utility>

#include "http/curl_options.h"
#include "http/curl_redirects.h"
#include "http/curl_transfer.h"
#include "http/finish_exchange.h"
#include "http/request_headers.h"
#include "http/request_timeout.h"
#include "http/url_parts.h"
#include "http/web_request.h"
#include "sys/curl_session.h"

namespace velmora {

Text WebRequest(const WebRequestInput& request, WebResponse& response) {
  using enum RequestFailure;
  std::optional<UrlParts> parts = SplitUrl(request.url);
  if (!parts) return Fail(response, kAddress);

  Transfer transfer;
  {
    CurlSession curl;
    // Session, time-out, target, header and body failures let events run through Fail; the
    // credential, certificate, cookie and redirect groups return at once.
    if (!curl || !SetSession(curl.get(), request.proxy)) return Fail(response, kSession);
    long timeout = TimeoutMilliseconds(request.timeoutSeconds);
    if (!SetConnectTimeout(curl.get(), timeout)) return Fail(response, kTimeouts);

    // bodyBytes wins when non-empty, otherwise bodyText's bytes go out; both live in request, so
    // the body outlives the transfer as SetBody needs.
    const Bytes& body = request.bodyBytes.empty() ? request.bodyText.bytes() : request.bodyBytes;
    bool sendsBody = SendsBody(request.method, body);
    if (!SetTarget(curl.get(), TransportUrl(*parts), request.method, sendsBody))
      return Fail(response, kRequest);
    if (!SetCredentials(curl.get(), request)) return FailAtOnce(response, kCredentials);
    if (!IgnoreCertificateErrors(curl.get())) return FailAtOnce(response, kCertificates);
    if (!SetCookieEngine(curl.get(), !request.sendCookies.empty()))
      return FailAtOnce(response, kCookies);
    if (!SetRedirects(curl.get())) return FailAtOnce(response, kRedirects);

    Text headerBlock = ComposeRequestHeaders(request);
    // Declared inside the block so the lines outlive the transfer; hops back to the request's own
    // origin reuse them.
    CurlHeaderList headerLines;
    if (!SetHeaderLines(curl.get(), headerBlock, headerLines)) return Fail(response, kHeaders);
    if (sendsBody && !SetBody(curl.get(), body)) return Fail(response, kSend);

    transfer =
        RunFollowingRedirects(curl.get(), request, *parts, headerBlock, headerLines.get(), timeout);
  }  // the session and its receive buffer end before the answer is worked through
  switch (transfer.outcome) {
    case TransferOutcome::kBadAddress:
      return Fail(response, kAddress);
    case TransferOutcome::kNotSent:
      return Fail(response, kSend);
    case TransferOutcome::kNoAnswer:
      return Fail(response, kNoAnswer);
    // A broken body still goes on: FinishExchange marks kRead but hands out the headers and bytes
    // that came.
    case TransferOutcome::kBodyBroken:
    case TransferOutcome::kComplete:
      break;
  }

  return FinishExchange(request, response, Text(transfer.headers), std::move(transfer.body),
                        transfer.outcome == TransferOutcome::kBodyBroken);
}

}  // namespace velmora
