// UrlDecode over random text. Nothing grows: every byte out stands for at
// least one byte in. Any bytes, each written as "%XX", decode back exactly,
// and text without "%" or "+" stays as it is.

#include <string>

#include "fuzz/fuzz_input.h"
#include "text/charset.h"
#include "update/url_decode.h"

namespace velmora::fuzz {
namespace {

std::string PercentEncoded(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

}  // namespace
}  // namespace velmora::fuzz

using namespace velmora;
using namespace velmora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  Text text(input.Field());
  bool utf8 = input.Flag();

  Text decoded = UrlDecode(text, utf8);
  if (!utf8) {
    FUZZ_CHECK(decoded.size() <= text.size());
    if (text.view().find_first_of("%+") == std::string_view::npos) FUZZ_CHECK(decoded == text);
  }
  FUZZ_CHECK(UrlDecode(Text(PercentEncoded(text.view()))) == text);
  // Written in UTF-8 and encoded, a text of code page 936 comes back.
  Text valid = Utf16ToText(TextToUtf16(text));
  FUZZ_CHECK(UrlDecode(Text(PercentEncoded(TextToUtf8(valid))), true) == valid);
  return 0;
}
