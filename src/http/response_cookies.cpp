#include "http/response_cookies.h"

#include <algorithm>
#include <string_view>

#include "http/cookies.h"
#include "sys/event_loop.h"
#include "text/ascii_case.h"
#include "text/search.h"
#include "text/text_ops.h"

namespace velmora {

namespace {

// The name=value part of a Set-Cookie line.
Text CookieOf(const Text& line) {
  const Text name("Set-Cookie:");
  if (FindText(line, Text(";")) != -1) return TextBetween(line, name, Text(";"));
  // No attributes: the line less its name, wherever and in whatever case it stands.
  Bytes rest;
  int from = 1;
  int at = FindText(line, name, from, true);
  while (at != -1) {
    rest += line.view().substr(from - 1, at - from);
    from = at + name.size();
    at = FindText(line, name, from, true);
  }
  rest += BytesFrom(line, from).view();
  return Text(rest);
}

// The lines of the block. CR LF ends a line, and so does a bare CR or LF, byte
// by byte: what follows one in a server's line must not ride along inside a
// cookie or an address that a later request sends in a header line.
TextArray HeaderLines(const Text& block) {
  TextArray lines;
  std::string_view rest = block.view();
  while (!rest.empty()) {
    std::size_t end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos) end = rest.size();
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(
        std::min(rest.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1, rest.size()));
  }
  return lines;
}

}  // namespace

void ProcessResponseHeaders(const Text& responseHeaders, const Text& sendCookies, bool mergeCookies,
                            Text& receivedCookies, Text& redirectLocation) {
  for (const Text& line : HeaderLines(responseHeaders)) {
    if (TextBefore(line, Text(": ")) == Text("Set-Cookie"))
      receivedCookies += TrimBlanks(CookieOf(line)) + Text("; ");
    if (StartsWithIgnoringCase(line.view(), "Location: ")) redirectLocation = BytesFrom(line, 11);
    ProcessPendingEvents();
  }
  if (receivedCookies.view().ends_with("; "))
    receivedCookies = FirstBytes(receivedCookies, receivedCookies.size() - 2);
  if (mergeCookies && !sendCookies.empty()) {
    // A copy: the caller's sendCookies stays as it was passed.
    Text sent = sendCookies;
    receivedCookies = MergeCookies(sent, receivedCookies);
  }
}

}  // namespace velmora
