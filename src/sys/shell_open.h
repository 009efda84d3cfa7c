#pragma once

#include "text/text.h"

namespace velmora {

// Hands a web address (IsWebAddress) to the desktop's opener (xdg-open),
// started detached, exactly as given: the only change is Text to the UTF-8 of
// a process argument. Any other text opens nothing. Nothing is reported
// back; where no opener exists nothing happens.
void ShellOpen(const Text& text);

}  // namespace velmora
