#pragma once

#include "text/text.h"

namespace velmora {

// Hands a web address (IsWebAddress) to the desktop's opener so that the
// default browser shows it; any other text opens nothing. Linux: xdg-open,
// started detached, with the address exactly as given (the only change is
// Text to the UTF-8 of a process argument). Windows: the shell's "open" verb,
// shown normally (ShellExecuteW). Nothing is reported back; where no opener
// exists nothing happens.
void ShellOpen(const Text& text);

}  // namespace velmora
