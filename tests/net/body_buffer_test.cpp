// How a body grows as it arrives, whatever length the answer announces.
#include "net/body_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace velmora {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
const std::size_t kTerabyte =
    static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{1} << 40, SIZE_MAX));

TEST(BodyBufferTest, ReservesAnAnnouncedLengthOnlyWhenBelieved) {
  struct Case {
    const char* name;
    std::size_t announced;
    std::size_t first;  // the first piece's size
    std::size_t least;  // the room it then has, at least
    std::size_t most;   // and at most
  } cases[] = {
      {"believed: reserved whole", 4 * kMiB, 1000, 4 * kMiB, 8 * kMiB},
      {"none: grown from the piece", 0, 1000, 1000, 2000},
      {"shorter than what came: ignored", 10, 1000, 1000, 2000},
      {"a terabyte: at most a block", kTerabyte, 5, 5, BodyBuffer::kBlockBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BodyBuffer buffer;
    buffer.SetAnnounced(c.announced);
    buffer.Append(std::string(c.first, 'x'));
    EXPECT_GE(buffer.Capacity(), c.least);
    EXPECT_LE(buffer.Capacity(), c.most);
    Bytes body;
    EXPECT_TRUE(buffer.Take(body));
    EXPECT_EQ(body, std::string(c.first, 'x'));
  }
}

TEST(BodyBufferTest, GrowsGeometricallyWithoutAnAnnouncedLength) {
  BodyBuffer buffer;
  int moves = 0;
  std::size_t capacity = buffer.Capacity();
  for (int piece = 0; piece < 4096; ++piece) {
    std::memset(buffer.Extend(1024), 'x', 1024);
    if (buffer.Capacity() != capacity) ++moves;
    capacity = buffer.Capacity();
  }
  EXPECT_LE(moves, 20);  // 4 MiB from 1 KiB by doubling: 12 moves
  Bytes body;
  ASSERT_TRUE(buffer.Take(body));
  EXPECT_EQ(body.size(), 4 * kMiB);
}

TEST(BodyBufferTest, JoinsBlocksInOrder) {
  BodyBuffer buffer;
  std::size_t piece = BodyBuffer::kBlockBytes * 3 / 4;  // two pieces overflow a block
  buffer.Append(std::string(piece, 'a'));
  buffer.Append(std::string(piece, 'b'));
  buffer.Append("tail");
  Bytes body;
  ASSERT_TRUE(buffer.Take(body));
  ASSERT_EQ(body.size(), 2 * piece + 4);
  EXPECT_EQ(body.find_first_not_of('a'), piece);
  EXPECT_EQ(body.find_first_not_of('b', piece), 2 * piece);
  EXPECT_EQ(body.substr(2 * piece), "tail");
  Bytes again;
  EXPECT_TRUE(buffer.Take(again));
  EXPECT_TRUE(again.empty());
}

TEST(BodyBufferTest, KeepsOnlyWrittenBytesAndForgetsOnClear) {
  BodyBuffer buffer;
  buffer.SetAnnounced(4 * kMiB);
  std::memcpy(buffer.Extend(8), "abc", 3);
  buffer.DropTail(5);
  buffer.Append("de");
  Bytes body;
  ASSERT_TRUE(buffer.Take(body));
  EXPECT_EQ(body, "abcde");

  buffer.SetAnnounced(4 * kMiB);
  buffer.Append("old hop");
  buffer.Clear();
  buffer.Append("x");
  EXPECT_LT(buffer.Capacity(), kMiB);  // the old hop's length is forgotten
  ASSERT_TRUE(buffer.Take(body));
  EXPECT_EQ(body, "x");
}

}  // namespace
}  // namespace velmora
