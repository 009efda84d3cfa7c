/*
 * Bridges Text and icu::UnicodeString through the UTF-16 unit conversions, copying the units in
 * each direction.
 */
#include "text/icu_text.h"

#include "text/charset.h"

namespace velmora {

icu::UnicodeString TextToUnicode(const Text& text) {
  std::u16string units = TextToUtf16Units(text);
  return icu::UnicodeString(units.data(), static_cast<int32_t>(units.size()));
}

Text UnicodeToText(const icu::UnicodeString& units) {
  return Utf16UnitsToText(std::u16string_view(units.getBuffer(), units.length()));
}

}  // namespace velmora
