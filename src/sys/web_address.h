#pragma once
// The one kind of address the program hands to the desktop's opener.

#include "text/text.h"

namespace velmora {

// True for an absolute http:// or https:// address (scheme in any case) with
// a non-empty host and no blank, control byte (below 0x20, or 0x7F) or double
// quote anywhere. Everything else (file:, javascript:, relative or empty text)
// is false. A quote or blank could end the address inside the browser's
// command line and start an argument of its own.
bool IsWebAddress(const Text& text);

}  // namespace velmora
