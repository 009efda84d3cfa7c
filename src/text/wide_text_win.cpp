/*
 * Converts Text and UTF-8 to and from the wide strings of Windows calls, each through a UTF-16
 * unit string from charset.h, copied one unit per wide character.
 */
#include "text/charset.h"
#include "text/wide_text.h"

namespace velmora {

namespace {
constexpr int kUtf8CodePage = 65001;
}

std::wstring TextToWide(const Text& text) {
  std::u16string units = TextToUtf16Units(text);
  return std::wstring(units.begin(), units.end());
}

Text WideToText(std::wstring_view wide) {
  return Utf16UnitsToText(std::u16string(wide.begin(), wide.end()));
}

std::wstring Utf8ToWide(std::string_view utf8) {
  // UTF-8 goes through the general code page conversion, named by its code page number.
  std::u16string units = Utf16Units(CodePageToUtf16(Bytes(utf8), kUtf8CodePage));
  return std::wstring(units.begin(), units.end());
}

std::string WideToUtf8(std::wstring_view wide) {
  std::u16string units(wide.begin(), wide.end());
  return Utf16ToCodePage(Utf16Bytes(units), kUtf8CodePage);
}

}  // namespace velmora
