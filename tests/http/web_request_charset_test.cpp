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

}  // namespace
}  // namespace velmora
