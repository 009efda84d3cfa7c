#pragma once
// What one request asks for, as the engine (http/web_request.h) takes it and
// the platform's transport puts it on the wire.

#include "text/text.h"

namespace velmora {

// The request method as a number; any number outside 0..7 sends GET
// (RequestVerb).
enum HttpMethod : int {
  kHttpGet = 0,
  kHttpPost,
  kHttpHead,
  kHttpPut,
  kHttpOptions,
  kHttpDelete,
  kHttpTrace,
  kHttpConnect,
};

// Every member has an initializer, so that callers can name just the inputs
// they set: WebRequest({.url = address, .method = kHttpPost}).
struct WebRequestInput {
  Text url{};  // "http://" or "https://", host, optional port, path and query
  int method = kHttpGet;
  Text bodyText{};      // the body when bodyBytes is empty
  Text sendCookies{};   // "name=value; name=value"; non-empty turns the transport's cookie store on
  Text extraHeaders{};  // the caller's header lines, separated by CRLF
  bool noRedirect = false;
  Text userName{};  // server basic authentication, used only when both are set
  Text password{};
  Text proxy{};  // host:port; empty: no proxy at all, whatever the environment says
  Text proxyUserName{};
  Text proxyPassword{};
  int timeoutSeconds = 0;  // connect time-out and longest stall; 0 or less: 30 s
  bool mergeCookies = true;
  bool defaultHeaders = true;
  Bytes bodyBytes{};  // takes precedence over bodyText when not empty
  bool normaliseHeaders = true;
};

// How both transports read the inputs:
// the bytes the request sends: bodyBytes, or bodyText when bodyBytes is empty;
inline const Bytes& RequestBody(const WebRequestInput& request) {
  return request.bodyBytes.empty() ? request.bodyText.bytes() : request.bodyBytes;
}
// "GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE" or "CONNECT"
// for 0..7, "GET" for any other number;
const Text& RequestVerb(int method);
// the one time-out in milliseconds: timeoutSeconds of 0 or less means 30 s,
// computed in 64 bits and capped, so a huge count cannot wrap negative.
int TimeoutMilliseconds(int timeoutSeconds);

}  // namespace velmora
