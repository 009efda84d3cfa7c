#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "text/charset_decoding.h"

namespace velmora {

namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's windows-936-2000: the table Text is in.
constexpr char kTextConverter[] = "GBK";

// The output is collected from a small buffer, through a small pivot, so
// that no copy of the whole body exists in UTF-16. ICU takes at most 2 GiB
// of input in one call; a body under 1 GiB goes in whole, so that no piece
// boundary can cut a character.
constexpr std::size_t kSourcePiece = 1 << 30;
constexpr std::size_t kTargetPiece = 1 << 16;
constexpr std::size_t kPivotUnits = 1 << 10;

// Empty when ICU has no converter of that name.
Converter OpenConverter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name, &status));
  if (U_FAILURE(status)) return nullptr;
  return converter;
}

// ICU's "GB2312" is EUC-CN, which destroys every character beyond GB2312.
Converter OpenDeclared(const Text& name) {
  return OpenConverter(MeansCodePage936(name.view()) ? kTextConverter : name.c_str());
}

// Like every conversion into Text, a character code page 936 cannot hold
// becomes "?".
Converter OpenTextConverter() {
  Converter converter = OpenConverter(kTextConverter);
  UErrorCode status = U_ZERO_ERROR;
  if (converter) ucnv_setSubstChars(converter.get(), "?", 1, &status);
  if (U_FAILURE(status)) return nullptr;
  return converter;
}

// Converts body from `from` into code page 936 through a small UTF-16 pivot,
// up to the first zero character. Empty when the converter fails. A
// byte-order mark, which opens some texts and is no part of them, goes
// without a trace: ICU's substitution leaves out a default-ignorable
// character that the target lacks, and code page 936 lacks U+FEFF.
Bytes Convert(const Bytes& body, UConverter* from, UConverter* to) {
  Bytes out;
  out.reserve(body.size());
  const char* source = body.data();
  const char* const end = source + body.size();
  UChar pivot[kPivotUnits];
  UChar* pivotSource = pivot;
  UChar* pivotTarget = pivot;
  UErrorCode status = U_ZERO_ERROR;
  char buffer[kTargetPiece];
  while (U_SUCCESS(status)) {
    const char* limit = source + std::min<std::size_t>(end - source, kSourcePiece);
    bool last = limit == end;
    char* target = buffer;
    ucnv_convertEx(to, from, &target, buffer + kTargetPiece, &source, limit, pivot, &pivotSource,
                   &pivotTarget, pivot + kPivotUnits, false, last, &status);
    std::string_view converted(buffer, static_cast<std::size_t>(target - buffer));
    if (std::size_t zero = converted.find('\0'); zero != std::string_view::npos) {
      out.append(converted.substr(0, zero));
      return out;
    }
    out.append(converted);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      status = U_ZERO_ERROR;  // more output waits for this piece
    } else if (last) {
      break;
    }
  }
  if (U_FAILURE(status)) return {};
  return out;
}

}  // namespace

std::optional<Text> DecodeFromCharset(const Bytes& body, const Text& charset) {
  Converter from = OpenDeclared(charset);
  Converter to = OpenTextConverter();
  if (!from || !to) return std::nullopt;
  return Text(Convert(body, from.get(), to.get()));
}

}  // namespace velmora
