// A very large answer with the address at its very end or at its very
// front: the parse button finds it, and the peak memory stays within the
// engine's bounds. Each request runs in a probe process of its own; what is
// asserted is memory, never time.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "hostile_answers.h"
#include "loopback_server.h"

namespace velmora {
namespace {

using test::HttpRequest;
using test::LoopbackServer;

// Large enough to dwarf what the process holds anyway, small enough that
// two copies and the sanitizer's shadow stay under a gigabyte.
constexpr std::size_t kBodyBytes = std::size_t{256} << 20;

// Peak over the small request's, per body byte: an answer that needs no
// decoding is held once, its text sharing the body, 1.3 as on
// bench/charset_memory_bench.sh. Under AddressSanitizer its shadow adds an
// eighth of what is allocated (HOSTILE_SHADOW_SHARE) and its quarantine is
// turned off for the probe, so that freed blocks do not count.
constexpr double kBound = 1.3 * (1 + HOSTILE_SHADOW_SHARE);

const std::string kAddress = "http://127.0.0.1/very-large.mp3";
const std::string kJson = R"({"code":200,"data":{"url":")" + kAddress + R"("}})";

struct Probe {
  long smallKb = -1;
  long largeKb = -1;
  std::string box;
  double PeakPerBodyByte() const { return (largeKb - smallKb) * 1024.0 / kBodyBytes; }
};

Probe RunProbe(const LoopbackServer& service, const std::string& songId) {
  std::string command = "ASAN_OPTIONS=\"$ASAN_OPTIONS:quarantine_size_mb=0\" " +
                        std::string(HOSTILE_MEMORY_PROBE) +
                        " 127.0.0.1:" + std::to_string(service.port()) + " " + songId;
  std::unique_ptr<FILE, int (*)(FILE*)> out(::popen(command.c_str(), "r"), ::pclose);
  Probe probe;
  char box[256] = "";
  if (out && std::fscanf(out.get(), "%ld %ld %255s", &probe.smallKb, &probe.largeKb, box) >= 2)
    probe.box = box;
  return probe;
}

TEST(HostileMemoryTest, AddressInAVeryLargeAnswerIsFoundWithinTheMemoryBound) {
  const auto small =
      LoopbackServer::Reply(R"({"code":200,"data":{"url":"http://127.0.0.1/s.mp3"}})");
  const struct {
    const char* name;
    LoopbackServer::Handler large;
  } cases[] = {
      {"at the end", test::hostile::LargeBody(kBodyBytes, kJson)},
      // No length: filled in blocks, not by doubling one buffer past the body.
      {"chunked", test::hostile::LargeChunkedBody(kBodyBytes, kJson)},
      // The cut must not copy all that follows the marker.
      {"at the front", test::hostile::LargeBody(kBodyBytes, "", kJson)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer service([&](const HttpRequest& request, test::Connection& connection) {
      if (request.line.find("mid=small") != std::string::npos) return small(request, connection);
      c.large(request, connection);
    });
    Probe probe = RunProbe(service, "large");
    ASSERT_GT(probe.smallKb, 0) << "the probe did not run";
    EXPECT_EQ(probe.box, kAddress);
    EXPECT_LE(probe.PeakPerBodyByte(), kBound);
    std::printf("[measured] %s: small %ld kB, large %ld kB, %.2f x the body\n", c.name,
                probe.smallKb, probe.largeKb, probe.PeakPerBodyByte());
  }
}

}  // namespace
}  // namespace velmora
