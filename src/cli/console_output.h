#pragma once
// The program's standard output and error, in UTF-8 whatever they are: a
// terminal, a Windows console (written in UTF-16), a file or a pipe.
// console_output_linux.cpp and console_output_win.cpp.

#include <string_view>

namespace velmora {

// True when standard output is a terminal or console, where a progress line
// may be redrawn in place.
bool OutputIsConsole();

void WriteOutput(std::string_view utf8);
void WriteError(std::string_view utf8);

// Replaces the console's current line with line (no line break), and
// clears it for what is written next. For a console only.
void RedrawConsoleLine(std::string_view line);
void ClearConsoleLine();

}  // namespace velmora
