#pragma once
// Decoding bytes from a named character set into Text, on the platform's
// converters. The names that mean code page 936 (MeansCodePage936) take the
// table Text itself uses.

#include <optional>

#include "text/text.h"

namespace velmora {

// body decoded from charset, or nothing when the platform does not know
// charset. A leading byte-order mark is dropped, a character code page 936
// lacks becomes "?", and the result stops at a decoded zero character; a
// conversion that fails gives the empty Text. Works in bounded pieces, so a
// large body costs no whole copy in between: the result is the only one.
std::optional<Text> DecodeFromCharset(const Bytes& body, const Text& charset);

}  // namespace velmora
