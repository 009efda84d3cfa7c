#include "sys/web_address.h"

#include <algorithm>
#include <string_view>

#include "text/search.h"
#include "text/text_ops.h"

namespace velmora {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::ranges::equal(text.substr(0, prefix.size()), prefix,
                            [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

bool EndsAnArgument(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7F || byte == '"';
}

}  // namespace

bool IsWebAddress(const Text& text) {
  std::string_view rest = text.view();
  if (std::ranges::any_of(rest, EndsAnArgument)) return false;
  if (StartsWithIgnoringCase(rest, "https://")) {
    rest.remove_prefix(8);
  } else if (StartsWithIgnoringCase(rest, "http://")) {
    rest.remove_prefix(7);
  } else {
    return false;
  }
  // The host sits between any "user@" and any ":port". None of "/?#:" can
  // be the second byte of a code page 936 character; "@" can, hence
  // FindTextReverse.
  Text authority(rest.substr(0, rest.find_first_of("/?#")));
  int at = FindTextReverse(authority, Text("@"));
  std::string_view hostPort = authority.view().substr(at > 0 ? at : 0);
  std::string_view host = hostPort.starts_with('[') ? hostPort.substr(0, hostPort.find(']') + 1)
                                                    : hostPort.substr(0, hostPort.find(':'));
  return !host.empty();
}

}  // namespace velmora
