// The conversions between code pages, UTF-16 and UTF-8. Any input converts
// without a fault into well-formed UTF-16 Bytes; valid input, and whatever
// a code page made of valid UTF-16, comes back byte for byte.

#include <iterator>
#include <string>

#include "fuzz/fuzz_input.h"
#include "text/charset.h"

namespace velmora::fuzz {
namespace {

constexpr int kCodePages[] = {936, 65001, 950, 932, 949, 54936, 1250, 1251, 1252, 20127, 28591};

// Empty, or whole code units closed by the one zero unit.
bool IsWellFormedUtf16(const Bytes& utf16) {
  if (utf16.empty()) return true;
  if (utf16.size() % 2 != 0 || utf16.size() < 4 || !utf16.ends_with(std::string(2, '\0')))
    return false;
  return Utf16Units(utf16).size() == utf16.size() / 2 - 1;
}

// The input's units with every zero unit and unpaired surrogate left out.
std::u16string ValidUnits(std::string_view bytes) {
  std::u16string raw = Utf16Units(Bytes(bytes) + std::string(2, '\0'));
  std::u16string valid;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char16_t unit = raw[i];
    bool high = unit >= 0xD800 && unit <= 0xDBFF, low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < raw.size() && raw[i + 1] >= 0xDC00 && raw[i + 1] <= 0xDFFF) {
      valid += unit;
      valid += raw[++i];
    } else if (!high && !low) {
      valid += unit;
    }
  }
  return valid;
}

}  // namespace
}  // namespace velmora::fuzz

using namespace velmora;
using namespace velmora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  int pick = input.Number();
  int codePage = kCodePages[static_cast<unsigned>(pick) % std::size(kCodePages)];
  Bytes raw(input.Rest());

  // Anything at all: no fault, well-formed UTF-16 out.
  FUZZ_CHECK(IsWellFormedUtf16(CodePageToUtf16(raw, codePage)));
  FUZZ_CHECK(IsWellFormedUtf16(CodePageToUtf16(raw, pick)));
  FUZZ_CHECK(IsWellFormedUtf16(TextToUtf16(Text(raw))));
  Bytes fromUtf16 = Utf16ToCodePage(raw, codePage);
  FUZZ_CHECK(fromUtf16.find('\0') == std::string::npos);
  Utf8ToText(raw);
  Utf16ToText(raw);
  TextToUtf8(Text(raw));

  // Valid UTF-16 goes through UTF-8 and back exactly.
  std::u16string units = ValidUnits(raw);
  Bytes utf16 = Utf16Bytes(units);
  FUZZ_CHECK(Utf16Units(utf16) == units);
  FUZZ_CHECK(CodePageToUtf16(Utf16ToCodePage(utf16, 65001), 65001) == utf16);

  // What a code page holds of it ("?" for the rest) is valid in that code
  // page, and comes back from UTF-16 exactly.
  Bytes inCodePage = Utf16ToCodePage(utf16, codePage);
  FUZZ_CHECK(Utf16ToCodePage(CodePageToUtf16(inCodePage, codePage), codePage) == inCodePage);
  Text text = Utf16ToText(utf16);
  FUZZ_CHECK(Utf16ToText(TextToUtf16(text)) == text);
  FUZZ_CHECK(Utf8ToText(TextToUtf8(text)) == text);
  return 0;
}
