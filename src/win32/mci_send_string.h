#pragma once
// MCI's command-string entry point as a value, so that a player can be given
// another one (a test's that blocks in an open, say).

#include <functional>
#include <string>

namespace velmora {

// Sends one MCI command string: MCI's error code (0 on success), the text MCI
// returns in answer.
using MciSendString =
    std::function<unsigned long(const std::wstring& command, std::wstring& answer)>;

// winmm's mciSendStringW.
MciSendString WinmmMciSendString();

// The entry point of the program's player: winmm's
// (program_mci_send_string.cpp), unless a test build of the program links
// one of its own.
MciSendString ProgramMciSendString();

}  // namespace velmora
