#pragma once
// Text to and from the wide strings of the Windows interfaces, through the
// code page 936 conversions of text/charset.h.

#include <string>
#include <string_view>

#include "text/text.h"

namespace velmora {

std::wstring TextToWide(const Text& text);

// Stops at the first zero character; one code page 936 lacks becomes "?".
Text WideToText(std::wstring_view wide);

}  // namespace velmora
