#pragma once
// Decoding an answer from the character set that an HTML meta tag near its
// start declares.

#include <optional>

#include "text/text.h"

namespace velmora {

// Looks for "<meta ... charset=NAME" in the first 1024 bytes of body (up to
// its first zero byte, past a UTF-8 byte-order mark). When NAME is neither
// "gbk" nor "gb2312" (compared exactly) and the platform knows it, returns
// all of body decoded from it (DecodeFromCharset); otherwise nothing, and
// the body stands as it is. Processes no events, so it may run off the
// window's thread.
std::optional<Text> DecodeDeclaredCharset(const Bytes& body);

}  // namespace velmora
