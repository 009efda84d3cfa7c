#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "text/charset.h"

namespace velmora {

namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

struct CodePageName {
  int codePage;
  const char* name;
  bool asciiAsIs;  // bytes 1 to 0x7F are the characters U+0001 to U+007F
};

// 936 opens ICU's windows-936-2000: Windows' own table, 0x80 is the euro sign.
// ICU's 932 swaps three control characters (0x1A, 0x1C, 0x7F).
constexpr CodePageName kCodePages[] = {
    {936, "GBK", true},           {65001, "UTF-8", true},       {950, "windows-950", true},
    {932, "windows-932", false},  {949, "windows-949", true},   {54936, "GB18030", true},
    {1250, "windows-1250", true}, {1251, "windows-1251", true}, {1252, "windows-1252", true},
    {20127, "US-ASCII", true},    {28591, "ISO-8859-1", true},
};

const CodePageName* Find(int codePage) {
  for (const CodePageName& entry : kCodePages)
    if (entry.codePage == codePage) return &entry;
  return nullptr;
}

const char* ConverterName(int codePage) {
  const CodePageName* entry = Find(codePage);
  return entry ? entry->name : nullptr;
}

// ASCII converts unit for unit without a converter: ICU (icu_on_demand_linux.cpp),
// its tables and alias lists load only when a text needs them, which the
// window's start, song IDs, addresses and file names do not.
bool AsciiAsIs(int codePage) {
  const CodePageName* entry = Find(codePage);
  return entry && entry->asciiAsIs;
}

template <typename Unit>
bool IsAscii(std::basic_string_view<Unit> units) {
  return std::all_of(units.begin(), units.end(),
                     [](Unit unit) { return static_cast<unsigned>(unit) < 0x80; });
}

// A converter for the code page, or null for one ICU does not have. Like
// Windows, a character the code page cannot hold becomes "?".
Converter OpenConverter(int codePage) {
  const char* name = ConverterName(codePage);
  if (!name) return nullptr;
  UErrorCode err = U_ZERO_ERROR;
  Converter c(ucnv_open(name, &err));
  if (U_FAILURE(err)) return nullptr;
  if (codePage != 65001) ucnv_setSubstChars(c.get(), "?", 1, &err);
  return c;
}

}  // namespace

Bytes CodePageToUtf16(const Bytes& data, int codePage) {
  std::string_view source(data.data(), std::min(data.size(), data.find('\0')));
  if (source.empty()) return {};
  if (AsciiAsIs(codePage) && IsAscii(source))
    return Utf16Bytes(std::u16string(source.begin(), source.end()));
  Converter c = OpenConverter(codePage);
  if (!c) return {};
  UErrorCode err = U_ZERO_ERROR;
  int32_t length =
      ucnv_toUChars(c.get(), nullptr, 0, source.data(), static_cast<int32_t>(source.size()), &err);
  if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return {};
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  err = U_ZERO_ERROR;
  ucnv_toUChars(c.get(), units.data(), length, source.data(), static_cast<int32_t>(source.size()),
                &err);
  if (U_FAILURE(err) || length == 0) return {};
  return Utf16Bytes(units);
}

Bytes Utf16ToCodePage(const Bytes& data, int codePage) {
  std::u16string units = Utf16Units(data);
  if (units.empty()) return {};
  if (AsciiAsIs(codePage) && IsAscii(std::u16string_view(units)))
    return Bytes(units.begin(), units.end());
  Converter c = OpenConverter(codePage);
  if (!c) return {};
  UErrorCode err = U_ZERO_ERROR;
  int32_t length =
      ucnv_fromUChars(c.get(), nullptr, 0, units.data(), static_cast<int32_t>(units.size()), &err);
  if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return {};
  Bytes out(static_cast<std::size_t>(length), '\0');
  err = U_ZERO_ERROR;
  ucnv_fromUChars(c.get(), out.data(), length, units.data(), static_cast<int32_t>(units.size()),
                  &err);
  if (U_FAILURE(err)) return {};
  return out.substr(0, out.find('\0'));
}

}  // namespace velmora
