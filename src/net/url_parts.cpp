/*
 * Splits an http or https address into scheme, host, port and object name, checks the host and
 * port, and rebuilds the address curl receives with the object name percent-encoded. SplitUrl
 * parses the address, IsUsableEndpoint guards the host and port it yields, and TransportUrl joins
 * the parts through EscapedObjectName, which builds on PercentEncoded.
 */
#include "net/url_parts.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "text/ascii_case.h"
#include "text/charset.h"
#include "text/search.h"

namespace velmora {

namespace {

// The port after the host; empty means the scheme's default.
std::optional<int> ParsePort(std::string_view digits, int defaultPort) {
  if (digits.empty()) return defaultPort;
  int port = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // The end check rejects trailing bytes, as in "80x"; a minus sign parses, so the range check
  // turns it away.
  if (error != std::errc() || end != digits.data() + digits.size() || port < 0 || port > 65535)
    return std::nullopt;
  return port;
}

}  // namespace

std::optional<UrlParts> SplitUrl(const Text& url) {
  std::string_view rest = url.view();
  UrlParts parts;
  if (StartsWithIgnoringCase(rest, "https://")) {
    parts.secure = true;
    rest.remove_prefix(8);
  } else if (StartsWithIgnoringCase(rest, "http://")) {
    rest.remove_prefix(7);
  } else {
    return std::nullopt;
  }

  // None of "/?#:" can be the second byte of a two-byte character, so
  // plain byte searches are safe for them; "@" can, hence FindTextReverse.
  std::size_t authorityEnd = rest.find_first_of("/?#");
  // With no slash, query or fragment, the whole rest is authority.
  if (authorityEnd == std::string_view::npos) authorityEnd = rest.size();
  Text authority(rest.substr(0, authorityEnd));
  int at = FindTextReverse(authority, Text("@"));
  std::string_view hostPort = authority.view().substr(at > 0 ? at : 0);

  std::size_t colon = hostPort.rfind(':');
  std::size_t bracket = hostPort.rfind(']');
  // A colon marks a port only when it follows the last "]": "[::1]:8080" gives port 8080, while
  // "[::1]" gets the default.
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || bracket < colon)) {
    // An empty port after the colon, as in "host:/", takes the scheme's default.
    std::optional<int> port = ParsePort(hostPort.substr(colon + 1), parts.secure ? 443 : 80);
    if (!port) return std::nullopt;
    parts.port = *port;
    hostPort = hostPort.substr(0, colon);
  } else {
    parts.port = parts.secure ? 443 : 80;
  }
  parts.host = Text(hostPort);
  if (!IsUsableEndpoint(parts.host, parts.port)) return std::nullopt;

  std::string_view object = rest.substr(authorityEnd);
  bool hasPath = !object.empty() && object.front() == '/';
  // An object such as "?q=1" that has no leading slash becomes "/", and the query is lost.
  parts.objectName = hasPath ? Text(object) : Text("/");
  return parts;
}

bool IsUsableEndpoint(const Text& host, int port) {
  auto control = [](unsigned char byte) { return byte <= 0x20 || byte == 0x7F; };
  return !host.empty() && std::ranges::none_of(host.view(), control) && port > 0 && port <= 65535;
}

std::string PercentEncoded(std::string_view bytes, bool (*escapes)(unsigned char byte)) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char byte : bytes) {
    if (escapes(byte)) {
      encoded += '%';
      // High nibble first, then low: byte 0x2F becomes "%2F".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    } else {
      encoded += static_cast<char>(byte);
    }
  }
  return encoded;
}

std::string EscapedObjectName(const Text& objectName) {
  // The name is converted to UTF-8 first, so a non-ASCII character is escaped byte by byte.
  return PercentEncoded(TextToUtf8(objectName), [](unsigned char byte) {
    static constexpr std::string_view kUnsafe = "\"#<>[\\]^`{|}";
    return byte <= 0x20 || byte >= 0x7F || kUnsafe.find(static_cast<char>(byte)) != kUnsafe.npos;
  });
}

std::string TransportUrl(const UrlParts& parts) {
  std::string url = parts.secure ? "https://" : "http://";
  url += TextToUtf8(parts.host);
  url += ':';
  url += std::to_string(parts.port);
  return url + EscapedObjectName(parts.objectName);
}

}  // namespace velmora
