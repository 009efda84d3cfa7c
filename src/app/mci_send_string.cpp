/*
 * Wraps winmm's mciSendStringW as an MciSendString callable: it returns MCI's error code, 0 on
 * success, and copies the reply, at most 127 characters, into answer.
 */
#include "app/mci_send_string.h"

#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>

namespace velmora {

MciSendString WinmmMciSendString() {
  return [](const std::wstring& command, std::wstring& answer) -> unsigned long {
    wchar_t text[128] = {};
    MCIERROR error = mciSendStringW(command.c_str(), text, ARRAYSIZE(text), nullptr);
    answer = text;
    return error;
  };
}

}  // namespace velmora
