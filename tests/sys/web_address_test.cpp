/*
 * Tests IsWebAddress. Text counts as a web address only if it begins with http or https in any
 * case, followed by "://" and a non-empty host, with no blank or control byte anywhere. GBK text
 * is checked byte-aware, so the trail byte of a two-byte character is never read as a separator.
 */
#include "sys/web_address.h"

#include <gtest/gtest.h>

#include <string>

#include "text/charset.h"

namespace velmora {
namespace {

TEST(WebAddressTest, OnlyAbsoluteHttpAddressesWithAHostPass) {
  struct Case {
    std::string text;
    bool web;
  } cases[] = {
      {"http://dl.velmora.invalid/v1.1", true},
      {"https://dl.velmora.invalid", true},
      {"HTTPS://Dl.Velmora.Invalid/", true},  // the scheme in any case
      {"hTtP://127.0.0.1:8080/x?y#z", true},
      {"https://h/play/1?a=%20b#c", true},
      {"hTTp://h", true},
      {"http://user:pw@host/", true},
      {"http://[::1]:80/", true},
      {"", false},
      {"/relative/path", false},
      {"dl.velmora.invalid/v1.1", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://host/", false},
      {"httpx://h/", false},
      {"C:\\Windows\\system32\\calc.exe", false},
      {"http:/x", false},
      {"http:x", false},
      {"http://", false},
      {"https://", false},
      {"https:///path", false},
      {"http://?q", false},
      {"http://#f", false},
      {"http://:80/", false},
      {"http://user@/", false},
      {" http://host/", false},    // nothing is trimmed
      {"http://host/a b", false},  // a blank would end the browser's argument
      {"http://h/\" --flag \"", false},
      {"http\t://host/", false},
      {"http://host/\tx", false},
      {"http://host/\r\nx", false},
      {"http://host/\x7F", false},
      {"http://host/\x1F", false},
      {"mailto:http://host/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(Text(c.text)), c.web) << c.text;
}

TEST(WebAddressTest, TwoByteCharactersAreNoSeparators) {
  // 丂 is 81 40 in code page 936: its second byte is "@" and no user part ends there.
  EXPECT_TRUE(IsWebAddress(GbkText(u8"http://丂/")));
  // A two-byte character in the path passes like any other byte of it.
  EXPECT_TRUE(IsWebAddress(GbkText(u8"http://x/歌")));
  // Text before the scheme, here a two-byte character, makes it fail, because the scheme must open
  // the text.
  EXPECT_FALSE(IsWebAddress(GbkText(u8"歌") + Text("http://h/")));
}

}  // namespace
}  // namespace velmora
