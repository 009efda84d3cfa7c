#include <gtest/gtest.h>

#include <sstream>

#include "cli/download_name.h"
#include "cli/input_list.h"
#include "cli/progress_line.h"

namespace velmora {
namespace {

TEST(DownloadFileNameTest, NameIsPlainWhateverTheIdAndAddressHold) {
  struct Case {
    std::string songId, address, name;
  } cases[] = {
      {"215257", "http://h/a/b.mp3", "215257.mp3"},
      {"215257", "http://h/a/b.MP3?x=1.exe#f.sh", "215257.MP3"},
      {"215257", "http://h/a/b.flac/", "215257"},            // the last segment is empty
      {"215257", "http://h.mp3", "215257"},                  // a host is no file
      {"215257", "http://h/a.tar.gz", "215257.gz"},          // the last dot counts
      {"215257", "http://h/a.m%2Fp3", "215257"},             // escapes are not plain
      {"215257", "http://h/a.abcdefgh", "215257.abcdefgh"},  // 8 characters at most
      {"215257", "http://h/a.abcdefghi", "215257"},
      {"215257", "http://h/a.", "215257"},
      {"215257", "http://h/a.\xE6\xAD\x8C", "215257"},
      {"../../etc/passwd", "http://h/a.mp3", "______etc_passwd.mp3"},
      {"..", "http://h/a", "__"},
      {"", "http://h/a.mp3", "song.mp3"},
      {"-n", "http://h/a.mp3", "_n.mp3"},
      {"a b\x01\x7F\xE6\xAD\x8C", "http://h/a.mp3", "a_b_____.mp3"},
      {std::string(150, 'x'), "http://h/a.mp3", std::string(100, 'x') + ".mp3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DownloadFileName(c.songId, c.address), c.name) << c.songId << " " << c.address;
  EXPECT_EQ(PartialFileName("1.mp3"), "1.mp3.part");
}

TEST(ReadInputListTest, BlankAndCommentLinesAreSkipped) {
  std::istringstream in("# list\n\n  1  \r\n\t#2\n \t\r\n3#4\nplay_detail/5");
  EXPECT_EQ(ReadInputList(in), (std::vector<std::string>{"1", "3#4", "play_detail/5"}));
}

TEST(ProgressLineTest, ShowsBytesRateAndTimeLeft) {
  EXPECT_EQ(FormatBytes(0), "0 B");
  EXPECT_EQ(FormatBytes(1023), "1023 B");
  EXPECT_EQ(FormatBytes(1536), "1.5 KiB");
  EXPECT_EQ(FormatBytes(5LL << 30), "5.0 GiB");
  EXPECT_EQ(ProgressLine("1.mp3", 1 << 20, 4 << 20, 1 << 20),
            "1.mp3  1.0 MiB / 4.0 MiB  1.0 MiB/s  0:03 left");
  EXPECT_EQ(ProgressLine("1.mp3", 0, 8LL << 30, 1 << 20),
            "1.mp3  0 B / 8.0 GiB  1.0 MiB/s  2:16:32 left");
  EXPECT_EQ(ProgressLine("1.mp3", 10, 20, 0), "1.mp3  10 B / 20 B  --  --:-- left");
  EXPECT_EQ(ProgressLine("1.mp3", 2048, -1, 1024), "1.mp3  2.0 KiB  1.0 KiB/s");
}

}  // namespace
}  // namespace velmora
