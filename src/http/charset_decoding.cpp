#include "http/charset_decoding.h"

#include "http/charset_decoder.h"
#include "http/process_events.h"
#include "http/regex_object.h"
#include "text/text_ops.h"

namespace velmora {

void DecodeDeclaredCharset(const Bytes& body, Text& bodyText) {
  RegexObject regex;
  if (!regex.Search(Text("<meta.+?charset=[^\\w]?([-\\w]+)"), FirstBytes(bodyText, 1024))) return;
  Text name = regex.SubMatchText(1, 1);
  if (!name.empty() && name != Text("gbk") && name != Text("gb2312")) {
    Text decoded;
    if (DecodeFromCharset(body, name, decoded)) bodyText = decoded;
  }
  ProcessPendingEvents();
}

}  // namespace velmora
