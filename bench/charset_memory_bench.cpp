// Peak memory of WebRequest and of a song's resolution on a large answer,
// one process per measurement (bench/charset_memory_bench.sh runs each under
// /usr/bin/time):
//   serve BYTES          serves the pages on loopback, each BYTES long,
//                        made as they are sent, and prints its port
//   fetch PORT PAGE      fetches /small, then PAGE unless it is "none"
//   resolve PORT SONG    resolves the song "small", then SONG unless "none"
// The pages: /plain (no charset declaration), /decoded (declares utf-8,
// lyrics lines with Chinese characters), /decoded-ascii (declares utf-8,
// ASCII only, so the decoded text is as long as the body).
// The answers to a song's address request, by song: end (the address at the
// end, Content-Length), chunked (the same, chunked), charset (declares utf-8,
// ASCII only, the address at the end), front (the address first).
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "http/web_request.h"
#include "loopback_server.h"
#include "resolve/song_resolution.h"

namespace {

using velmora::test::Connection;
using velmora::test::HttpRequest;

std::string_view Filler(std::string_view path) {
  if (path == "/decoded-ascii") return "<p>a line of lyrics, 0123456789</p>\n";
  return reinterpret_cast<const char*>(u8"<p>第一行歌詞 a line of lyrics 0123456789</p>\n");
}

std::string_view Head(std::string_view path) {
  if (path == "/plain") return "<html><head></head><body>\n";
  return "<html><head><meta charset=\"utf-8\"></head><body>\n";
}

// Sends a page of exactly `size` bytes, a block at a time.
void SendPage(Connection& c, std::string_view path, std::size_t size) {
  c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) +
         "\r\nConnection: close\r\n\r\n");
  std::string block(Head(path));
  while (block.size() < (1u << 20)) block += Filler(path);
  std::size_t sent = 0;
  for (bool first = true; sent < size; first = false) {
    std::string_view part(block);
    if (!first) part.remove_prefix(Head(path).size());
    part = part.substr(0, std::min(part.size(), size - sent));
    if (!c.Send(part)) return;
    sent += part.size();
  }
}

const std::string kSongAddress = "http://127.0.0.1/song.mp3";

// The song's answer of exactly `size` bytes: head, filler, tail, with the
// address in the head or the tail; chunked in blocks of a mebibyte or not.
void SendSongAnswer(Connection& c, std::string_view song, std::size_t size) {
  const std::string json = R"({"code":200,"data":{"url":")" + kSongAddress + R"("}})";
  std::string head, tail = json;
  if (song == "charset") head = "<html><head><meta charset=\"utf-8\"></head><body>\n";
  if (song == "front") std::swap(head, tail);
  bool chunked = song == "chunked";
  c.Send("HTTP/1.1 200 OK\r\n" +
         (chunked ? std::string("Transfer-Encoding: chunked")
                  : "Content-Length: " + std::to_string(size)) +
         "\r\nConnection: close\r\n\r\n");
  auto sendPiece = [&](std::string_view piece) {
    if (!chunked || piece.empty()) return c.Send(piece);
    char sizeLine[32];
    std::snprintf(sizeLine, sizeof sizeLine, "%zx\r\n", piece.size());
    return c.Send(sizeLine) && c.Send(piece) && c.Send("\r\n");
  };
  const std::string filler(1 << 20, 'x');
  if (!sendPiece(head)) return;
  for (std::size_t left = size - head.size() - tail.size(); left > 0;) {
    std::size_t n = std::min(left, filler.size());
    if (!sendPiece(std::string_view(filler).substr(0, n))) return;
    left -= n;
  }
  if (sendPiece(tail) && chunked) c.Send("0\r\n\r\n");
}

int Serve(std::size_t size) {
  velmora::test::LoopbackServer server([size](const HttpRequest& request, Connection& c) {
    std::string path = request.line.substr(4, request.line.rfind(' ') - 4);
    std::size_t song = path.find("mid=");
    if (path == "/small" || path.find("mid=small") != std::string::npos) {
      std::string small = R"({"code":200,"data":{"url":")" + kSongAddress + R"("}})";
      c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(small.size()) +
             "\r\nConnection: close\r\n\r\n" + small);
    } else if (song != std::string::npos) {
      SendSongAnswer(c, path.substr(song + 4, path.find('&') - song - 4), size);
    } else {
      SendPage(c, path, size);
    }
  });
  std::printf("%d\n", server.port());
  std::fflush(stdout);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  int signal = 0;
  sigwait(&stop, &signal);
  return 0;
}

int Fetch(const std::string& port, const std::string& page) {
  const std::string base = "http://127.0.0.1:" + port;
  velmora::Text small = velmora::WebRequest({.url = velmora::Text(base + "/small")});
  if (small.empty()) {
    std::fprintf(stderr, "charset_memory_bench: the small page failed\n");
    return 1;
  }
  if (page == "none") return 0;
  velmora::WebResponse response;
  velmora::Text result = velmora::WebRequest({.url = velmora::Text(base + page)}, response);
  std::printf("body %zu bytes, result %d bytes\n", response.responseBody.size(), result.size());
  return response.responseBody.empty() || result.empty() ? 1 : 0;
}

int Resolve(const std::string& port, const std::string& song) {
  const velmora::Text host("127.0.0.1:" + port);
  if (velmora::ResolveSong(velmora::Text("small"), host).address.view() != kSongAddress) {
    std::fprintf(stderr, "charset_memory_bench: the small answer failed\n");
    return 1;
  }
  if (song == "none") return 0;
  velmora::SongResolution resolution = velmora::ResolveSong(velmora::Text(song), host);
  std::printf("address %s\n", resolution.address.c_str());
  return resolution.address.view() == kSongAddress ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "serve" && argc == 3) return Serve(std::strtoull(argv[2], nullptr, 10));
  if (mode == "fetch" && argc == 4) return Fetch(argv[2], argv[3]);
  if (mode == "resolve" && argc == 4) return Resolve(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: charset_memory_bench serve BYTES | fetch PORT PAGE|none | "
               "resolve PORT SONG|none\n");
  return 2;
}
