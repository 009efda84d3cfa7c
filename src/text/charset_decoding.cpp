#include "text/charset_decoding.h"

#include <algorithm>
#include <string_view>

#include "text/ascii_case.h"
#include "text/regex_object.h"
#include "text/search.h"
#include "text/text_ops.h"

namespace velmora {

std::optional<Text> DecodeDeclaredCharset(const Bytes& body) {
  // A UTF-8 byte-order mark is not searched: read as code page 936 its last
  // byte could take the "<" of a tag right behind it for its second byte.
  Text subject(std::string_view(body).substr(0, 1024));
  if (subject.view().starts_with("\xEF\xBB\xBF")) subject = BytesFrom(subject, 4);
  std::optional<Text> decoded;
  // Most answers carry no meta tag at all and skip compiling the pattern. No
  // letter of "meta" has a non-ASCII case variant, so this test rules out
  // only what the pattern could not match either.
  if (FindText(subject, Text("<meta"), std::nullopt, true) != -1) {
    RegexObject regex;
    if (!regex.Search(Text("<meta.+?charset=[^\\w]?([-\\w]+)"), subject)) return std::nullopt;
    Text name = regex.SubMatchText(1, 1);
    if (!name.empty() && name != Text("gbk") && name != Text("gb2312"))
      decoded = DecodeFromCharset(body, name);
  }
  return decoded;
}

bool MeansCodePage936(std::string_view name) {
  constexpr std::string_view kNames[] = {"gb2312", "gbk", "cp936", "x-gbk"};
  return std::ranges::any_of(
      kNames, [&](std::string_view known) { return EqualIgnoringCase(name, known); });
}

}  // namespace velmora
