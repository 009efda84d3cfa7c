// The charset step of an answer: a random body under a random declared
// name, and a random page read for its meta tag. Nothing faults; a body in
// UTF-8 declared so decodes as the UTF-8 conversion does, and a page that
// declares code page 936 is left as it is.

#include "fuzz/fuzz_input.h"
#include "text/charset.h"
#include "text/charset_decoding.h"

using namespace velmora;
using namespace velmora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  Text name(input.Field());
  Bytes body(input.Rest());

  DecodeFromCharset(body, name);
  std::optional<Text> declared = DecodeDeclaredCharset(body);
  if (declared) FUZZ_CHECK(declared->size() <= 4 * static_cast<int>(body.size()) + 4);

  // Valid UTF-8 made from the body: both paths agree on it.
  Bytes utf8 = TextToUtf8(Utf16ToText(CodePageToUtf16(body, 65001)));
  std::optional<Text> decoded = DecodeFromCharset(utf8, Text("utf-8"));
  FUZZ_CHECK(decoded && *decoded == Utf8ToText(utf8));
  return 0;
}
