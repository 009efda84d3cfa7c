/*
 * Builds the Text conversions on the platform's CodePageToUtf16 and Utf16ToCodePage: each goes
 * through little-endian UTF-16 Bytes, with UTF-8 as code page 65001 and Text as DefaultCodePage.
 */
#include "text/charset.h"

namespace velmora {

int DefaultCodePage = 936;

std::u16string Utf16Units(const Bytes& utf16) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
    // Low byte first: bytes 0x41 0x00 give U+0041.
    char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(utf16[i]) |
                                          static_cast<unsigned char>(utf16[i + 1]) << 8);
    // Stops at the terminator that every non-empty conversion ends with.
    if (unit == 0) break;
    units += unit;
  }
  return units;
}

Bytes Utf16Bytes(std::u16string_view units) {
  // Empty units give no terminator, like the empty conversion result.
  if (units.empty()) return {};
  Bytes out;
  out.reserve(units.size() * 2 + 2);
  for (char16_t unit : units) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  out.append(2, '\0');
  return out;
}

Bytes TextToUtf16(const Text& text) { return CodePageToUtf16(text.bytes(), DefaultCodePage); }

Text Utf16ToText(const Bytes& data) { return Text(Utf16ToCodePage(data, DefaultCodePage)); }

std::u16string TextToUtf16Units(const Text& text) { return Utf16Units(TextToUtf16(text)); }

Text Utf16UnitsToText(std::u16string_view units) { return Utf16ToText(Utf16Bytes(units)); }

Text Utf8ToText(const Bytes& data) { return Utf16ToText(CodePageToUtf16(data, 65001)); }

Bytes TextToUtf8(const Text& text) { return Utf16ToCodePage(TextToUtf16(text), 65001); }

Text GbkText(std::u8string_view utf8) {
  Bytes bytes(reinterpret_cast<const char*>(utf8.data()), utf8.size());
  // Converts into 936 directly, whatever DefaultCodePage holds.
  return Text(Utf16ToCodePage(CodePageToUtf16(bytes, 65001), 936));
}

}  // namespace velmora
