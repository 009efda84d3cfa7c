#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <string>

#include "sys/shell_open.h"
#include "sys/web_address.h"
#include "text/library_symbols.h"
#include "text/wide_text.h"

namespace velmora {

void ShellOpen(const Text& text) {
  if (!IsWebAddress(text)) return;
  // shell32 comes with the first open: start-up does not need it.
  static const auto shellExecute =
      SymbolOf<decltype(&ShellExecuteW)>(OpenLibrary("shell32.dll"), "ShellExecuteW");
  if (shellExecute)
    shellExecute(nullptr, L"open", TextToWide(text).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace velmora
