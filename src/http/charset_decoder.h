#pragma once
// Decoding bytes from a named character set into Text, on the platform's
// converters. Names that mean code page 936 (gbk, gb2312, cp936, x-gbk in
// any case) take the table Text itself uses.

#include "text/text.h"

namespace velmora {

// True and decoded set when the platform knows charset; a leading byte-order
// mark is dropped, and the result stops at a decoded zero character. Works in
// bounded pieces, so a large body costs no whole copy in between.
bool DecodeFromCharset(const Bytes& body, const Text& charset, Text& decoded);

}  // namespace velmora
