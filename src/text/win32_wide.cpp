/*
 * Converts Text to and from Windows wide strings through a UTF-16 unit string from charset.h, one
 * unit per wide character.
 */
#include "text/win32_wide.h"

#include "text/charset.h"

namespace velmora {

std::wstring TextToWide(const Text& text) {
  std::u16string units = TextToUtf16Units(text);
  return std::wstring(units.begin(), units.end());
}

Text WideToText(std::wstring_view wide) {
  return Utf16UnitsToText(std::u16string(wide.begin(), wide.end()));
}

}  // namespace velmora
