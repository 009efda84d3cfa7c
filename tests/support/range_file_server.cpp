/*
 * Serves files from memory over LoopbackServer. ServeFiles moves the path-to-file map into a
 * handler lambda. For each request, the handler takes the path from the request line, looks it up,
 * and parses the Range header into an inclusive byte range. It answers 404, 416, 200 or 206
 * accordingly, and every answer asks for the connection to close.
 */
#include "range_file_server.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace velmora::test {
namespace {

// The range is inclusive at both ends, and {1, 0} stands for a range that cannot be satisfied.
struct ByteRange {
  std::size_t first;
  std::size_t last;  // inclusive
};

// nullopt: no usable range, serve the whole file. A range that starts past
// the end comes back with first > last.
std::optional<ByteRange> ParseRange(const std::string& header, std::size_t size) {
  long long a = -1, b = -1;
  // The form "bytes=a-" matches only a, leaving b at -1, so last becomes size - 1. On a 10-byte
  // file, "bytes=2-5" gives {2,5}, "bytes=7-" gives {7,9}, "bytes=3-100" gives {3,9}, and
  // "bytes=12-" gives {1,0}. A suffix such as "bytes=-4" is read here as a = -4, and a >= 0 sends
  // it on to the next form.
  if (std::sscanf(header.c_str(), "bytes=%lld-%lld", &a, &b) >= 1 && a >= 0) {
    std::size_t first = static_cast<std::size_t>(a);
    std::size_t last = b >= a ? static_cast<std::size_t>(b) : size - 1;
    if (first >= size) return ByteRange{1, 0};
    return ByteRange{first, std::min(last, size - 1)};
  }
  // Here n is the last n bytes, capped at the size. On a 10-byte file, "bytes=-4" gives {6,9} and
  // "bytes=-40" gives {0,9}.
  if (std::sscanf(header.c_str(), "bytes=-%lld", &b) == 1 && b > 0 && size > 0) {
    std::size_t n = std::min(static_cast<std::size_t>(b), size);
    return ByteRange{size - n, size - 1};
  }
  return std::nullopt;
}

// "GET /a.mp4 HTTP/1.1" yields "/a.mp4". A line with no space yields an empty path, which no
// lookup finds, so it gets 404.
std::string RequestPath(const std::string& requestLine) {
  std::size_t start = requestLine.find(' ');
  if (start == std::string::npos) return {};
  std::size_t end = requestLine.find(' ', start + 1);
  return requestLine.substr(start + 1, end == std::string::npos ? end : end - start - 1);
}

}  // namespace

LoopbackServer::Handler ServeFiles(std::map<std::string, ServedFile> filesByPath) {
  return [files = std::move(filesByPath)](const HttpRequest& request, Connection& c) {
    auto found = files.find(RequestPath(request.line));
    if (found == files.end()) {
      c.Send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    const ServedFile& file = found->second;
    std::size_t size = file.bytes.size();
    std::string common =
        "Content-Type: " + file.contentType + "\r\nAccept-Ranges: bytes\r\nConnection: close\r\n";
    std::optional<ByteRange> range = ParseRange(request.Header("Range"), size);
    // Only the {1,0} marker from ParseRange has first > last, and it gets 416 with the file size
    // in Content-Range.
    if (range && range->first > range->last) {
      c.Send("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" +
             std::to_string(size) + "\r\nContent-Length: 0\r\n" + common + "\r\n");
      return;
    }
    if (!range) {
      c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n" + common +
             "\r\n");
      c.Send(file.bytes);
      return;
    }
    // For example, {6,9} gives 4 bytes.
    std::size_t length = range->last - range->first + 1;
    c.Send("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(range->first) +
           "-" + std::to_string(range->last) + "/" + std::to_string(size) +
           "\r\nContent-Length: " + std::to_string(length) + "\r\n" + common + "\r\n");
    // The view points into the file kept in the lambda's capture, so no copy of the range is made.
    c.Send(std::string_view(file.bytes).substr(range->first, length));
  };
}

}  // namespace velmora::test
