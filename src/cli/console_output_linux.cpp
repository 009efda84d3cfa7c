/*
 * Writes UTF-8 unchanged to the standard streams and flushes each write; a redraw returns the
 * cursor to the line start and erases to the line end.
 */
#include <unistd.h>

#include <iostream>
#include <string>

#include "cli/console_output.h"

namespace velmora {

bool OutputIsConsole() { return isatty(STDOUT_FILENO) == 1; }

void WriteOutput(std::string_view utf8) { std::cout << utf8 << std::flush; }

void WriteError(std::string_view utf8) { std::cerr << utf8 << std::flush; }

void RedrawConsoleLine(std::string_view line) { std::cout << "\r\033[K" << line << std::flush; }

void ClearConsoleLine() { std::cout << "\r\033[K" << std::flush; }

}  // namespace velmora
