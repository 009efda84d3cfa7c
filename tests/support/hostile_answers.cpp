/*
 * Builds handlers and raw answer strings that misbehave: stalls, resets, redirects, and oversized
 * or malformed headers and bodies. Handlers write through the Connection a LoopbackServer hands
 * them and close by returning; the stalling ones wait at most 120 s but wake when the server
 * stops. Large bodies go out in 1 MiB pieces of one filler string and stop as soon as a Send
 * fails, once the client has gone.
 */
#include "hostile_answers.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string_view>

namespace velmora::test::hostile {

LoopbackServer::Handler NeverAnswers() {
  return [](const HttpRequest&, Connection& c) { c.Stall(120000); };
}

LoopbackServer::Handler StatusLineThenStall() {
  return [](const HttpRequest&, Connection& c) {
    c.Send("HTTP/1.1 200 OK\r\n");
    c.Stall(120000);
  };
}

LoopbackServer::Handler Raw(std::string bytes) {
  return [bytes = std::move(bytes)](const HttpRequest&, Connection& c) { c.Send(bytes); };
}

LoopbackServer::Handler ResetsAtOnce() {
  return [](const HttpRequest&, Connection& c) { c.Reset(); };
}

LoopbackServer::Handler RedirectsTo(std::string location) {
  return Raw("HTTP/1.1 302 Found\r\nLocation: " + location +
             "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved");
}

LoopbackServer::Handler RedirectsToItself() {
  return [](const HttpRequest& request, Connection& c) {
    // From "GET /a?b HTTP/1.1" this keeps "/a?b HTTP/1.1", and the resize below cuts the version,
    // leaving "/a?b"; with Host in front, this gives an absolute URL to the same place.
    std::string target = request.line.substr(request.line.find(' ') + 1);
    target.resize(target.rfind(' '));
    c.Send("HTTP/1.1 302 Found\r\nLocation: http://" + request.Header("Host") + target +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  };
}

LoopbackServer::Handler LargeBody(std::size_t bytes, std::string tail, std::string head) {
  return [=](const HttpRequest&, Connection& c) {
    if (!c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes) +
                "\r\nConnection: close\r\n\r\n" + head))
      return;
    const std::string filler(1 << 20, 'x');
    // Filler takes what head and tail leave: bytes 3 MiB, head 10 and tail 6 give 3145712 filler
    // bytes, so the body is exactly the announced length.
    for (std::size_t left = bytes - head.size() - tail.size(); left > 0;) {
      std::size_t n = std::min(left, filler.size());
      if (!c.Send(std::string_view(filler).substr(0, n))) return;
      left -= n;
    }
    c.Send(tail);
  };
}

LoopbackServer::Handler LargeChunkedBody(std::size_t bytes, std::string tail) {
  return [=](const HttpRequest&, Connection& c) {
    if (!c.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"))
      return;
    auto sendChunk = [&](std::string_view data) {
      char sizeLine[32];
      // The chunk size is in hex: a full 1 MiB piece announces 100000.
      std::snprintf(sizeLine, sizeof sizeLine, "%zx\r\n", data.size());
      return c.Send(sizeLine) && c.Send(data) && c.Send("\r\n");
    };
    const std::string filler(1 << 20, 'x');
    for (std::size_t left = bytes - tail.size(); left > 0;) {
      std::size_t n = std::min(left, filler.size());
      if (!sendChunk(std::string_view(filler).substr(0, n))) return;
      left -= n;
    }
    // The zero-size chunk that ends the body goes out only if the tail did.
    if (sendChunk(tail)) c.Send("0\r\n\r\n");
  };
}

std::string HugeHeaderLine(std::size_t lineBytes, const std::string& body) {
  // 8 is the length of "X-Huge: ", so the line without its CRLF is exactly lineBytes long: 100
  // gives 92 h's.
  std::string line = "X-Huge: " + std::string(lineBytes - 8, 'h');
  return "HTTP/1.1 200 OK\r\n" + line + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

std::string ManySetCookieLines(int count, const std::string& body) {
  std::string answer = "HTTP/1.1 200 OK\r\n";
  for (int i = 0; i < count; ++i)
    answer += "Set-Cookie: c" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  return answer + "Content-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

std::string Garbage(std::size_t bytes) {
  // A fixed seed gives the same bytes on every run.
  std::mt19937 random(13);
  std::string garbage(bytes, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  // Never a line that could pass for a status line.
  garbage[0] = '\x97';
  return garbage;
}

std::string BadChunk(const std::string& sizeLine, const std::string& data) {
  return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + sizeLine +
         "\r\n" + data + "\r\n0\r\n\r\n";
}

}  // namespace velmora::test::hostile
