#include "sys/web_address.h"

#include <gtest/gtest.h>

#include "text/charset.h"

namespace velmora {
namespace {

TEST(WebAddressTest, OnlyWholeHttpAndHttpsAddressesPass) {
  struct Case {
    const char* text;
    bool web;
  } cases[] = {
      {"http://127.0.0.1/x.mp3", true},
      {"https://www.kuwo.cn", true},
      {"HTTPS://www.kuwo.cn/play_detail/1?a=%20b#c", true},
      {"hTTp://h", true},
      {"", false},
      {"http://", false},
      {"https://", false},
      {" http://h/", false},    // a leading blank
      {"http://h/a b", false},  // a blank inside
      {"http://h/\r\nx", false},
      {"http://h/\tx", false},
      {"http://h/\x7f", false},
      {"http://h/\" --flag \"", false},
      {"file:///etc/passwd", false},
      {"ftp://h/", false},
      {"javascript:alert(1)", false},
      {"http:/h/", false},
      {"httpx://h/", false},
      {"C:\\Windows\\system32\\calc.exe", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(Text(std::string(c.text))), c.web) << c.text;
}

TEST(WebAddressTest, ChineseInThePathIsKept) {
  EXPECT_TRUE(IsWebAddress(Text("http://h/") + GbkText(u8"歌")));
  EXPECT_FALSE(IsWebAddress(GbkText(u8"歌") + Text("http://h/")));
}

}  // namespace
}  // namespace velmora
