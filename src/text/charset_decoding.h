#pragma once
// Decoding an answer from the character set that an HTML meta tag near its
// start declares, on the platform's converters (charset_decoding_linux.cpp,
// charset_decoding_win.cpp).

#include <optional>
#include <string_view>

#include "text/text.h"

namespace velmora {

// Looks for "<meta ... charset=NAME" in the first 1024 bytes of body (up to
// its first zero byte, past a UTF-8 byte-order mark). When NAME is neither
// "gbk" nor "gb2312" (compared exactly) and the platform knows it, returns
// all of body decoded from it (DecodeFromCharset); otherwise nothing, and
// the body stands as it is. Processes no events, so it may run off the
// window's thread.
std::optional<Text> DecodeDeclaredCharset(const Bytes& body);

// body decoded from charset, or nothing when the platform does not know
// charset. A leading byte-order mark is dropped, a character code page 936
// lacks becomes "?", and the result stops at a decoded zero character; a
// conversion that fails gives the empty Text. Works in bounded pieces, so a
// large body costs no whole copy in between: the result is the only one.
std::optional<Text> DecodeFromCharset(const Bytes& body, const Text& charset);

// True for the names that mean Windows code page 936, the code page of Text,
// in any case: "gb2312", "gbk", "cp936" and "x-gbk"; both converters take
// Text's own table for them. Pages labelled GB2312 are GBK in practice, and
// a stricter GB2312 table would destroy characters such as 镕 and 喆.
bool MeansCodePage936(std::string_view name);

}  // namespace velmora
