#include "http/charset_decoding.h"

#include "http/charset_decoder.h"
#include "http/process_events.h"
#include "http/regex_object.h"
#include "text/text_ops.h"

namespace velmora {

void DecodeDeclaredCharset(const Bytes& body, Text& bodyText) {
  // A UTF-8 byte-order mark is not searched: read as code page 936 its last
  // byte could take the "<" of a tag right behind it for its second byte.
  Text subject = FirstBytes(bodyText, 1024);
  if (subject.view().starts_with("\xEF\xBB\xBF")) subject = BytesFrom(subject, 4);
  RegexObject regex;
  if (!regex.Search(Text("<meta.+?charset=[^\\w]?([-\\w]+)"), subject)) return;
  Text name = regex.SubMatchText(1, 1);
  if (!name.empty() && name != Text("gbk") && name != Text("gb2312")) {
    Text decoded;
    if (DecodeFromCharset(body, name, decoded)) bodyText = decoded;
  }
  ProcessPendingEvents();
}

}  // namespace velmora
