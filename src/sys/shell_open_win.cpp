#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <string>

#include "sys/shell_open.h"
#include "sys/web_address.h"
#include "text/charset.h"

namespace velmora {

void ShellOpen(const Text& text) {
  if (!IsWebAddress(text)) return;
  std::u16string units = Utf16Units(TextToUtf16(text));
  std::wstring address(units.begin(), units.end());
  ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace velmora
