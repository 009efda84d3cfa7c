/*
 * The program's MCI entry point here is winmm's, from WinmmMciSendString.
 */
#include "win32/mci_send_string.h"

namespace velmora {

MciSendString ProgramMciSendString() { return WinmmMciSendString(); }

}  // namespace velmora
