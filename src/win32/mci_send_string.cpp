#include "win32/mci_send_string.h"

#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>

#include "text/library_symbols.h"

namespace velmora {

MciSendString WinmmMciSendString() {
  return [](const std::wstring& command, std::wstring& answer) -> unsigned long {
    // winmm comes with the first command: start-up does not need it.
    static const auto send =
        SymbolOf<decltype(&mciSendStringW)>(OpenLibrary("winmm.dll"), "mciSendStringW");
    wchar_t text[128] = {};
    MCIERROR error =
        send ? send(command.c_str(), text, ARRAYSIZE(text), nullptr) : MCIERR_DEVICE_NOT_INSTALLED;
    answer = text;
    return error;
  };
}

}  // namespace velmora
