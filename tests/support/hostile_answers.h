#pragma once
// Servers that misbehave on purpose: the raw answers and the handlers of the
// hostile-server tests, for a LoopbackServer.

#include <cstddef>
#include <string>

#include "loopback_server.h"

namespace velmora::test::hostile {

// Accepts the request and never says a word, until the server stops.
LoopbackServer::Handler NeverAnswers();
// Sends the status line, then nothing more.
LoopbackServer::Handler StatusLineThenStall();
// Sends bytes as they are, then closes.
LoopbackServer::Handler Raw(std::string bytes);
// Resets the connection instead of answering.
LoopbackServer::Handler ResetsAtOnce();
// A 302 to location, whatever was asked.
LoopbackServer::Handler RedirectsTo(std::string location);
// A 302 back to the address that was asked for.
LoopbackServer::Handler RedirectsToItself();
// An announced body of exactly bytes: filler, then tail at its very end.
// Sent in pieces, so the server never holds the whole body.
LoopbackServer::Handler LargeBody(std::size_t bytes, std::string tail, std::string head = "");
// The same without a length: chunked, a mebibyte a chunk.
LoopbackServer::Handler LargeChunkedBody(std::size_t bytes, std::string tail);

// A 200 answer with a header line of lineBytes bytes before body.
std::string HugeHeaderLine(std::size_t lineBytes, const std::string& body);
// A 200 answer with count Set-Cookie lines, "c0=0" to "c<count-1>=<count-1>".
std::string ManySetCookieLines(int count, const std::string& body);
// Bytes that are no HTTP at all (fixed, so a failure repeats).
std::string Garbage(std::size_t bytes);
// A chunked 200 answer whose first chunk has sizeLine as its size, then data.
std::string BadChunk(const std::string& sizeLine, const std::string& data);

}  // namespace velmora::test::hostile
