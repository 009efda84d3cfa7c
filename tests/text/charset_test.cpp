#include "text/charset.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "build_platform.h"
#include "running_under_wine.h"

namespace velmora {
namespace {

Bytes B(std::initializer_list<int> bytes) {
  Bytes out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

TEST(CharsetTest, TextToUtf16) {
  struct Case {
    Bytes text, want;
  } cases[] = {
      {"", {}},  // no lone terminator
      {"ab", B({0x61, 0, 0x62, 0, 0, 0})},
      {B({0xD6, 0xD0}), B({0x2D, 0x4E, 0, 0})},
      {B({0x80}), B({0xAC, 0x20, 0, 0})},  // Windows' 936: the euro sign
  };
  for (const auto& c : cases) EXPECT_EQ(TextToUtf16(Text(c.text)), c.want);
}

TEST(CharsetTest, Utf16ToText) {
  struct Case {
    Bytes utf16, want;
  } cases[] = {
      {B({0x61, 0, 0x62, 0}), "ab"},       // no terminator needed
      {B({0x61, 0, 0, 0, 0x62, 0}), "a"},  // stops at the first zero unit
      {{}, ""},
      {B({0, 0, 0x61, 0}), ""},
      {B({0x61, 0, 0x62}), "a"},  // an odd last byte is never read
      {B({0x61}), ""},
      {B({0x2D, 0x4E}), B({0xD6, 0xD0})},
      {B({0xAC, 0x20}), B({0x80})},
      {B({0xA9, 0x20}), "?"},            // U+20A9
      {B({0x00, 0xD8, 0x61, 0}), "?a"},  // a lone surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16ToText(c.utf16).bytes(), c.want);
}

TEST(CharsetTest, Utf16UnitsCarryNoTerminator) {
  struct Case {
    Bytes text;
    std::u16string units;
  } cases[] = {
      {"", u""},
      {"ab", u"ab"},
      {B({0xD6, 0xD0, 0x80}), u"\u4E2D\u20AC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToUtf16Units(Text(c.text)), c.units);
    EXPECT_EQ(Utf16UnitsToText(c.units).bytes(), c.text);
  }
  EXPECT_EQ(Utf16UnitsToText(std::u16string(u"a\0b", 3)).bytes(), "a");
  EXPECT_EQ(Utf16UnitsToText(u"\u20A9").bytes(), "?");
}

TEST(CharsetTest, Utf8ToText) {
  struct Case {
    Bytes utf8, want;
  } cases[] = {
      {B({0xE4, 0xB8, 0xAD}), B({0xD6, 0xD0})},
      {B({0x61, 0, 0x62}), "a"},
      {"", ""},
      {B({0xE4, 0xB8}), "?"},  // cut short: U+FFFD, which 936 cannot hold
      {B({0xFF, 0x61}), "?a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToText(c.utf8).bytes(), c.want);
}

TEST(CharsetTest, CodePagesByNumber) {
  EXPECT_EQ(CodePageToUtf16("\xE4\xB8\xAD"
                            "ab",
                            65001)
                .size(),
            2u * (3 + 1));
  EXPECT_EQ(CodePageToUtf16("\xA4\xA4", 950), B({0x2D, 0x4E, 0, 0}));  // Big5 中
  EXPECT_EQ(CodePageToUtf16("\x92\x86", 932), B({0x2D, 0x4E, 0, 0}));  // Shift_JIS 中
  EXPECT_EQ(CodePageToUtf16("\x80", 1252), B({0xAC, 0x20, 0, 0}));
  EXPECT_EQ(Utf16ToCodePage(B({0x2D, 0x4E}), 65001), "\xE4\xB8\xAD");
  EXPECT_EQ(Utf16ToCodePage(B({0x2D, 0x4E}), 1252), "?");
  // 0 to 3 and 42 stand for the machine's own code pages on Windows: never
  // followed, so no result depends on the locale.
  for (int unknown : {0, 1, 2, 3, 42, -1, 12345, 1200}) {
    EXPECT_EQ(CodePageToUtf16("ab", unknown), Bytes()) << unknown;
    EXPECT_EQ(Utf16ToCodePage(B({0x61, 0}), unknown), Bytes()) << unknown;
  }
}

// Text in ASCII needs no table: it converts character for character in both
// directions, the terminator as everywhere else, and alone as it does inside
// other text (on Linux alone it is widened or narrowed without ICU, inside
// other text ICU converts it).
TEST(CharsetTest, AsciiConvertsAsItselfInTheCodePagesThatHoldIt) {
  Bytes ascii;
  std::u16string units;
  for (int c = 1; c < 0x80; ++c) {
    ascii += static_cast<char>(c);
    units += static_cast<char16_t>(c);
  }
  Bytes widened = Utf16Bytes(units);
  Bytes widenedUnits = widened.substr(0, 2 * ascii.size());
  for (int codePage : {936, 65001, 950, 949, 54936, 1250, 1251, 1252, 20127, 28591}) {
    if (codePage == 54936 && RunningUnderWine()) {
      // Wine has no table for it: nothing converts, not even ASCII. The row
      // holds it to that and says so.
      std::printf("[row not run] code page 54936: Wine has no table for it\n");
      RecordProperty("row_not_run", "code page 54936: Wine has no table for it");
      EXPECT_EQ(CodePageToUtf16(ascii, codePage), Bytes());
      continue;
    }
    SCOPED_TRACE(codePage);
    EXPECT_EQ(CodePageToUtf16(ascii, codePage), widened);
    EXPECT_EQ(Utf16ToCodePage(widened, codePage), ascii);
    EXPECT_EQ(CodePageToUtf16(Bytes("a\0b", 3), codePage), B({0x61, 0, 0, 0}));
    EXPECT_EQ(CodePageToUtf16(ascii + "\xA4", codePage).substr(0, widenedUnits.size()),
              widenedUnits);
    EXPECT_EQ(Utf16ToCodePage(widenedUnits + B({0x2D, 0x4E}), codePage).substr(0, ascii.size()),
              ascii);
  }
  EXPECT_EQ(TextToUtf8(Text("www.kuwo.cn")), "www.kuwo.cn");
}

// Invalid input is handled as each platform's converter handles it: ICU on
// Linux, the system's tables on Windows. Both columns were measured.
TEST(CharsetTest, InvalidInputFollowsThePlatformsConverter) {
  struct Case {
    const char* what;
    Bytes (*convert)(const Bytes&);
    Bytes input, onLinux, onWindows;
  } cases[] = {
      {"an invalid pair: Windows takes both bytes as one character",
       [](const Bytes& b) { return TextToUtf16(Text(b)); }, B({0x81, 0x20, 0x41}),
       B({0xFD, 0xFF, 0x20, 0, 0x41, 0, 0, 0}), B({0x3F, 0, 0x41, 0, 0, 0})},
      {"a lead byte at the end", [](const Bytes& b) { return TextToUtf16(Text(b)); },
       B({0x61, 0x81}), B({0x61, 0, 0xFD, 0xFF, 0, 0}), B({0x61, 0, 0x3F, 0, 0, 0})},
      {"U+1F600 is not in 936: ICU replaces the character, Windows each unit",
       [](const Bytes& b) { return Utf16ToText(b).bytes(); }, B({0x3D, 0xD8, 0x00, 0xDE, 0x61, 0}),
       "?a", "??a"},
      {"an encoded surrogate is invalid UTF-8",
       [](const Bytes& b) { return Utf8ToText(b).bytes(); }, B({0xED, 0xA0, 0x80}), "???", "??"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.convert(c.input), kBuiltForWindows ? c.onWindows : c.onLinux) << c.what;
}

// Wine has no table for GB18030; ICU and Windows have.
TEST(CharsetTest, Gb18030) {
  Bytes want = RunningUnderWine() ? Bytes() : B({0x80, 0, 0, 0});
  EXPECT_EQ(CodePageToUtf16("\x81\x30\x81\x30", 54936), want);
  EXPECT_EQ(Utf16ToCodePage(B({0x80, 0}), 54936), RunningUnderWine() ? "" : "\x81\x30\x81\x30");
}

TEST(CharsetTest, ConstantsAndRoundTrips) {
  EXPECT_EQ(GbkText(u8"解析").bytes(), "\xBD\xE2\xCE\xF6");
  EXPECT_EQ(TextToUtf8(GbkText(u8"信息：")), Bytes(reinterpret_cast<const char*>(u8"信息：")));
  EXPECT_EQ(TextToUtf8(Text()), Bytes());
}

TEST(CharsetTest, HugeAndHostileInput) {
  Bytes leads(1 << 20, '\x81');
  EXPECT_FALSE(TextToUtf16(Text(leads)).empty());
  Bytes surrogates;
  for (int i = 0; i < 1000; ++i) surrogates += B({0x00, 0xDC});
  EXPECT_EQ(Utf16ToText(surrogates).size(), 1000);
}

}  // namespace
}  // namespace velmora
