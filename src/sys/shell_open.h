#pragma once

#include "text/text.h"

namespace velmora {

// Hands text to the desktop's opener so that the default browser shows it.
// Linux: xdg-open, started detached, with the text exactly as given (the only
// change is Text to the UTF-8 of a process argument). Windows: the shell's
// "open" verb, shown normally (ShellExecuteW), for a web address only
// (IsWebAddress); anything else is dropped. Nothing is reported back; where
// no opener exists nothing happens.
void ShellOpen(const Text& text);

}  // namespace velmora
