#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <string>

#include "sys/shell_open.h"
#include "sys/web_address.h"
#include "text/win32_wide.h"

namespace velmora {

void ShellOpen(const Text& text) {
  if (!IsWebAddress(text)) return;
  ShellExecuteW(nullptr, L"open", TextToWide(text).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace velmora
