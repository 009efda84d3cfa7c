#pragma once

#include "text/text.h"

namespace velmora {

// True for an http:// or https:// address (scheme in any case) with something
// after the scheme and no blank, control byte or double quote anywhere: the
// only text ever handed to the browser. A quote or blank could end the
// address inside the browser's command line and start an argument of its own.
bool IsWebAddress(const Text& text);

}  // namespace velmora
