#include <unicode/ucnv.h>

#include <array>
#include <memory>

#include "http/ascii_case.h"
#include "http/charset_decoder.h"

namespace velmora {

namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Empty when ICU has no converter of that name. ICU's "GB2312" is EUC-CN,
// which destroys every character beyond GB2312; the names that mean code
// page 936 take the table of Text instead.
Converter OpenConverter(const Text& name) {
  const char* icuName = name.c_str();
  for (const char* alias : {"gbk", "gb2312", "cp936", "x-gbk"})
    if (EqualIgnoringCase(name.view(), alias)) icuName = "GBK";
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(icuName, &status));
  if (U_FAILURE(status)) return nullptr;
  return converter;
}

}  // namespace

bool DecodeFromCharset(const Bytes& body, const Text& charset, Text& decoded) {
  Converter from = OpenConverter(charset);
  if (!from) return false;
  Converter to = OpenConverter(Text("gbk"));
  if (!to) return false;
  // A character code page 936 lacks becomes "?", as in every other conversion to Text.
  UErrorCode substStatus = U_ZERO_ERROR;
  ucnv_setSubstChars(to.get(), "?", 1, &substStatus);

  // Bytes to UTF-16 and on to code page 936 through one bounded piece of
  // UTF-16 at a time, never the whole body.
  Bytes out;
  std::array<UChar, 32768> units;
  std::array<char, 65536> bytes;
  const char* source = body.data();
  const char* sourceEnd = source + body.size();
  bool first = true;
  UErrorCode status = U_ZERO_ERROR;
  for (bool done = false; !done;) {
    UChar* unitsEnd = units.data();
    status = U_ZERO_ERROR;
    ucnv_toUnicode(from.get(), &unitsEnd, units.data() + units.size(), &source, sourceEnd, nullptr,
                   true, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR)
      status = U_ZERO_ERROR;
    else
      done = true;
    if (U_FAILURE(status)) break;
    const UChar* unit = units.data();
    // A byte-order mark opens the text; it is not part of it.
    if (first && unit != unitsEnd && *unit == 0xFEFF) ++unit;
    first = false;
    while (unit != unitsEnd || done) {
      char* target = bytes.data();
      ucnv_fromUnicode(to.get(), &target, bytes.data() + bytes.size(), &unit, unitsEnd, nullptr,
                       done, &status);
      out.append(bytes.data(), static_cast<std::size_t>(target - bytes.data()));
      if (status != U_BUFFER_OVERFLOW_ERROR) break;
      status = U_ZERO_ERROR;
    }
    if (U_FAILURE(status)) break;
  }
  decoded = U_SUCCESS(status) ? Text(out) : Text();
  return true;
}

}  // namespace velmora
