// The process test's program build: an open of an address ending in
// "/stall.mp3" never returns, as an open on a server that never answers may
// on Windows. It first signals the named event "VelmoraTestMciOpenStalled", so that
// the test knows the open is under way. Every other command goes to winmm.

#include <windows.h>

#include "win32/mci_send_string.h"

namespace velmora {

MciSendString ProgramMciSendString() {
  return [winmm = WinmmMciSendString()](const std::wstring& command,
                                        std::wstring& answer) -> unsigned long {
    if (command.starts_with(L"open ") && command.find(L"/stall.mp3\"") != std::wstring::npos) {
      HANDLE stalled = CreateEventW(nullptr, TRUE, FALSE, L"VelmoraTestMciOpenStalled");
      if (stalled) SetEvent(stalled);
      Sleep(INFINITE);
    }
    return winmm(command, answer);
  };
}

}  // namespace velmora
