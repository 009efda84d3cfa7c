/*
 * Each message is converted from its UTF-8 literal by GbkText on the first call, kept in a
 * function-local static and returned by reference afterwards.
 */
#include "app/captions.h"

#include "text/charset.h"

namespace velmora::captions {

#define VELMORA_CAPTION(name, utf8)            \
  const Text& name() {                         \
    static const Text caption = GbkText(utf8); \
    return caption;                            \
  }

VELMORA_CAPTION(MessageCaption, u8"信息：")
VELMORA_CAPTION(EmptyInputMessage, u8"请输入酷我音乐的音乐ID或音乐链接")
VELMORA_CAPTION(NoWebAddressMessage, u8"没有可打开的网址")

#undef VELMORA_CAPTION

}  // namespace velmora::captions
