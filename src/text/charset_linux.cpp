#include <unicode/ucnv.h>

#include <algorithm>
#include <iterator>
#include <memory>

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
};

// 936 opens ICU's windows-936-2000: Windows' own table, 0x80 is the euro sign.
constexpr CodePageName kCodePages[] = {
    {936, "GBK"},           {65001, "UTF-8"},    {950, "windows-950"},   {932, "windows-932"},
    {949, "windows-949"},   {54936, "GB18030"},  {1250, "windows-1250"}, {1251, "windows-1251"},
    {1252, "windows-1252"}, {20127, "US-ASCII"}, {28591, "ISO-8859-1"},
};

const char* ConverterName(int codePage) {
  for (const CodePageName& entry : kCodePages)
    if (entry.codePage == codePage) return entry.name;
  return nullptr;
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

// Code pages whose bytes below 0x80 are ASCII and nothing else: ASCII text
// converts by widening or narrowing, without loading ICU (icu_on_demand.cpp)
// for song IDs, addresses and file names.
bool KeepsAscii(int codePage) {
  constexpr int kAsciiPages[] = {936, 65001, 54936, 1250, 1251, 1252, 20127, 28591};
  return std::find(std::begin(kAsciiPages), std::end(kAsciiPages), codePage) !=
         std::end(kAsciiPages);
}

template <typename Units>
bool IsAscii(const Units& units) {
  return std::all_of(units.begin(), units.end(), [](auto unit) { return (unit & ~0x7F) == 0; });
}

}  // namespace

Bytes CodePageToUtf16(const Bytes& data, int codePage) {
  std::string_view source(data.data(), std::min(data.size(), data.find('\0')));
  if (source.empty()) return {};
  if (KeepsAscii(codePage) && IsAscii(source))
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
  if (KeepsAscii(codePage) && IsAscii(units)) return Bytes(units.begin(), units.end());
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
