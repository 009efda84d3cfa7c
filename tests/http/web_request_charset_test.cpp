// Pages that declare their character set in a meta tag come back as code
// page 936 text. The pages' bytes are written out here, made by no converter
// of either platform.
#include <gtest/gtest.h>

#include <string>

#include "http/web_request.h"
#include "loopback_server.h"
#include "text/charset.h"
#include "text_printer.h"

namespace velmora {
namespace {

using test::LoopbackServer;

// "中文歌詞" in four encodings, and two characters that GBK has and GB2312 lacks.
const std::string kWordsUtf8 = "\xE4\xB8\xAD\xE6\x96\x87\xE6\xAD\x8C\xE8\xA9\x9E";
const std::string kWordsBig5 = "\xA4\xA4\xA4\xE5\xBA\x71\xB5\xFC";
const std::string kWordsShiftJis = "\x92\x86\x95\xB6\x89\xCC\x8E\x8C";
const std::string kWordsGbk = "\xD6\xD0\xCE\xC4\xB8\xE8\xD4\x7E";
const std::u8string kWords = u8"中文歌詞";
const std::string kBeyondGb2312 = "\xE9\x46\x86\xB4";  // 镕喆 in GBK
// "朱镕基 陶喆 €" in code page 936, and "第一行歌詞" in UTF-8 and Big5.
const std::string kGbkBeyondGb2312Line = "\xD6\xEC\xE9\x46\xBB\xF9 \xCC\xD5\x86\xB4 \x80";
const std::string kLyricsUtf8 = "\xE7\xAC\xAC\xE4\xB8\x80\xE8\xA1\x8C\xE6\xAD\x8C\xE8\xA9\x9E";
const std::string kLyricsBig5 = "\xB2\xC4\xA4\x40\xA6\xE6\xBA\x71\xB5\xFC";

Text Fetch(const Bytes& page) {
  LoopbackServer server(LoopbackServer::Reply(page, "200 OK", "Content-Type: text/html\r\n"));
  return WebRequest({.url = Text(server.Url())});
}

const std::string kPadding(1100, ' ');

TEST(WebRequestCharsetTest, DecodesFromTheDeclaredCharset) {
  struct Case {
    const char* name;
    std::string page;
    std::u8string decoded;  // empty: the bytes come back as they are
  } cases[] = {
      {"utf-8", "<html><head><meta charset=\"utf-8\"></head><body>" + kWordsUtf8 + "</body>",
       u8"<html><head><meta charset=\"utf-8\"></head><body>" + kWords + u8"</body>"},
      {"tag in capitals", "<META CHARSET=UTF-8><p>" + kWordsUtf8,
       u8"<META CHARSET=UTF-8><p>" + kWords},
      {"http-equiv form",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">" + kWordsBig5,
       u8"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">" + kWords},
      {"shift_jis", "<meta charset='shift_jis'>" + kWordsShiftJis,
       u8"<meta charset='shift_jis'>" + kWords},
      {"utf-8 with a byte-order mark", "\xEF\xBB\xBF<meta charset=\"utf-8\">" + kWordsUtf8,
       u8"<meta charset=\"utf-8\">" + kWords},
      // Every name of code page 936 takes Text's own table, so characters
      // beyond GB2312 survive whatever the case of the name.
      {"GB2312 in capitals", "<meta charset=GB2312>" + kBeyondGb2312,
       u8"<meta charset=GB2312>镕喆"},
      {"GBK in capitals", "<meta charset=GBK>" + kBeyondGb2312, u8"<meta charset=GBK>镕喆"},
      {"cp936", "<meta charset=cp936>" + kBeyondGb2312, u8"<meta charset=cp936>镕喆"},
      {"X-GBK", "<meta charset=X-GBK>" + kBeyondGb2312, u8"<meta charset=X-GBK>镕喆"},
      {"gbk", "<meta charset=\"gbk\">" + kWordsGbk, u8""},
      {"gb2312", "<meta charset=\"gb2312\">" + kWordsGbk, u8""},
      {"a name the converter does not know", "<meta charset=\"x-unheard-of\">" + kWordsUtf8, u8""},
      {"tag broken across lines", "<meta\ncharset=\"utf-8\">" + kWordsUtf8, u8""},
      {"declared after byte 1024", "<!--" + kPadding + "--><meta charset=\"utf-8\">" + kWordsUtf8,
       u8""},
      {"no declaration", "{\"url\":\"" + kWordsUtf8 + "\"}", u8""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Fetch(c.page), c.decoded.empty() ? Text(c.page) : GbkText(c.decoded));
  }
}

// The body is decoded in pieces: characters that straddle a piece's end
// come out whole, however long the page.
TEST(WebRequestCharsetTest, DecodesALongPageWhole) {
  std::string page = "<meta charset=\"utf-8\">";
  std::u8string expected = u8"<meta charset=\"utf-8\">";
  for (int i = 0; i < 100000; ++i) {
    page += "a" + kWordsUtf8;
    expected += u8"a" + kWords;
  }
  EXPECT_EQ(Fetch(page), GbkText(expected));
}

// Every name of the GBK family, in any case, decodes with Windows' code page
// 936 table, the one Text is in; a GB2312 table (ICU's own is EUC-CN) lacks
// 镕 and 喆. The exact names "gbk" and "gb2312" are not decoded at all; a
// lone lead byte at the end tells the two apart: the converter turns it
// into "?".
TEST(WebRequestCharsetTest, NamesOfCodePage936KeepGbkCharacters) {
  const Bytes text = kGbkBeyondGb2312Line + "\x81";
  struct Case {
    const char* name;
    bool decoded;
  } cases[] = {
      {"GB2312", true}, {"GBK", true},   {"Gb2312", true}, {"CP936", true},   {"cp936", true},
      {"x-gbk", true},  {"X-GBK", true}, {"gbk", false},   {"gb2312", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes page = "<meta charset=" + std::string(c.name) + ">" + text;
    Text expected(page);
    if (c.decoded) expected = Text(page.substr(0, page.size() - 1) + "?");
    EXPECT_EQ(Fetch(page), expected);
  }
}

// Odd input keeps the rules of every conversion into Text, and a long body
// comes out whole however the converter splits its work.
TEST(WebRequestCharsetTest, DecodingHandlesOddAndLongInput) {
  const Bytes meta = "<meta charset=utf-8>";
  const Bytes bom = "\xEF\xBB\xBF";
  const std::string lineUtf8 = kLyricsUtf8 + " a line of lyrics 0123456789\n";
  const std::string lineBig5 = kLyricsBig5 + " a line of lyrics 0123456789\n";
  const std::u8string line = u8"第一行歌詞 a line of lyrics 0123456789\n";
  Bytes longUtf8, longBig5;
  std::u8string lyrics;
  while (longUtf8.size() < (3u << 20)) {
    longUtf8 += lineUtf8;
    longBig5 += lineBig5;
    lyrics += line;
  }
  struct Case {
    const char* name;
    Bytes page;
    Text expected;
  } cases[] = {
      {"invalid UTF-8 becomes ?", meta + Bytes{'a', '\xFF', 'b', '\xE4', '\xB8', 'c', '\xE4'},
       Text(meta + "a?b?c?")},
      {"a character code page 936 lacks becomes ?", meta + "a\xF0\x9F\x98\x80" + "b",
       Text(meta + "a?b")},
      {"a zero character ends the text", meta + Bytes("ab\0cd", 5), Text(meta + "ab")},
      {"byte-order marks are dropped", bom + meta + "a" + bom + "b", Text(meta + "ab")},
      {"a long body", meta + longUtf8, Text(meta) + GbkText(lyrics)},
      {"a long Big5 body", "<meta charset=big5>" + longBig5,
       Text("<meta charset=big5>") + GbkText(lyrics)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text decoded = Fetch(c.page);
    EXPECT_EQ(decoded.size(), c.expected.size());
    EXPECT_TRUE(decoded == c.expected);  // not printed: the long ones run to megabytes
  }
}

}  // namespace
}  // namespace velmora
