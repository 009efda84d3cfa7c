#pragma once
// Splitting a request address, and the form of it that goes to the transport.

#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace velmora {

struct UrlParts {
  bool secure = false;  // https
  Text host;            // as written; IPv6 literals keep their brackets
  int port = 0;         // the scheme's default when the address names none
  Text objectName;      // path and query; "/" when the path is empty
};

// Accepts http:// and https:// (in any case) only. User name and password
// are ignored. An empty path requests "/" and drops the query with it.
std::optional<UrlParts> SplitUrl(const Text& url);

// A host and port a transport can be handed: a host that is not empty and
// holds no blank or control byte (it goes into the Host line), a port of 1
// to 65535.
bool IsUsableEndpoint(const Text& host, int port);

// bytes with each byte that escapes picks written as "%" and two upper-case
// hex digits.
std::string PercentEncoded(std::string_view bytes, bool (*escapes)(unsigned char byte));

// The object name as it goes into the request line, in ASCII. Blanks,
// control characters, non-ASCII characters (as UTF-8), "#" and the other
// bytes WinHTTP escapes ("<>[\]^`{|} and the double quote) are
// percent-encoded; "%" stays, so escapes already written stay as they are.
// Nothing the address holds can end the request line early, start a header
// line or be taken for a fragment: "#" and all after it belong to the object
// name.
std::string EscapedObjectName(const Text& objectName);

// The address for curl: scheme, host, port and the escaped object name.
std::string TransportUrl(const UrlParts& parts);

}  // namespace velmora
