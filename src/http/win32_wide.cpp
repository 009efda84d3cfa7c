/*
 * Converts between Text and wide strings by way of UTF-16 code units, copying each unit into one
 * wchar_t.
 */
#include "http/win32_wide.h"

#include "text/charset.h"

namespace velmora {

std::wstring TextToWide(const Text& text) {
  std::u16string units = Utf16Units(TextToUtf16(text));
  return std::wstring(units.begin(), units.end());
}

Text WideToText(std::wstring_view wide) {
  std::u16string units(wide.begin(), wide.end());
  return Utf16ToText(Utf16Bytes(units));
}

}  // namespace velmora
