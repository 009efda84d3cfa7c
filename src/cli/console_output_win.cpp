#include <windows.h>

#include <algorithm>
#include <string>

#include "cli/console_output.h"
#include "text/wide_text.h"

namespace velmora {

namespace {

std::size_t drawnWidth = 0;  // the widest progress line since the console line was cleared

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// UTF-16 to a console, UTF-8 bytes to a file or pipe.
void Write(DWORD which, std::string_view utf8) {
  HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || utf8.empty()) return;
  DWORD written = 0;
  if (IsConsole(handle)) {
    std::wstring wide = Utf8ToWide(utf8);
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  while (!utf8.empty() &&
         WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) &&
         written > 0)
    utf8.remove_prefix(written);
}

}  // namespace

bool OutputIsConsole() { return IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)); }

void WriteOutput(std::string_view utf8) { Write(STD_OUTPUT_HANDLE, utf8); }

void WriteError(std::string_view utf8) { Write(STD_ERROR_HANDLE, utf8); }

// A console without escape sequences: the rest of a longer line before is
// overwritten with blanks. The line is ASCII, so its bytes are its width.
void RedrawConsoleLine(std::string_view line) {
  std::string text(1, '\r');
  text.append(line);
  if (line.size() < drawnWidth) text.append(drawnWidth - line.size(), ' ');
  drawnWidth = std::max(drawnWidth, line.size());
  WriteOutput(text);
}

void ClearConsoleLine() {
  std::string text(1, '\r');
  text.append(drawnWidth, ' ');
  text.push_back('\r');
  WriteOutput(text);
  drawnWidth = 0;
}

}  // namespace velmora
