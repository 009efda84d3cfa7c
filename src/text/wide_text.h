#pragma once
// Text (code page 936) and UTF-8 to and from the wide strings of the Windows
// interfaces, through the conversions of text/charset.h.

#include <string>
#include <string_view>

#include "text/text.h"

namespace velmora {

std::wstring TextToWide(const Text& text);

// Stops at the first zero character; one code page 936 lacks becomes "?".
Text WideToText(std::wstring_view wide);

// Both stop at the first zero character; invalid UTF-8 becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
inline std::wstring Utf8ToWide(std::u8string_view utf8) {
  return Utf8ToWide(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}
std::string WideToUtf8(std::wstring_view wide);

}  // namespace velmora
