#include "app/mci_media_player.h"

#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>

#include <cwctype>

#include "http/win32_wide.h"

namespace velmora {
namespace {

bool Send(const std::wstring& command) {
  return mciSendStringW(command.c_str(), nullptr, 0, nullptr) == 0;
}

// A status item of the open medium; empty when MCI gives none.
std::wstring Status(const std::wstring& alias, const wchar_t* item) {
  wchar_t answer[64] = {};
  std::wstring command = L"status " + alias + L" " + item;
  if (mciSendStringW(command.c_str(), answer, ARRAYSIZE(answer), nullptr) != 0) return {};
  return answer;
}

// A numeric status item; -1 when MCI gives none.
long long NumericStatus(const std::wstring& alias, const wchar_t* item) {
  std::wstring answer = Status(alias, item);
  wchar_t* end = nullptr;
  long long value = std::wcstoll(answer.c_str(), &end, 10);
  return end == answer.c_str() ? -1 : value;
}

}  // namespace

// Each player's medium has an alias of its own.
MciMediaPlayer::MciMediaPlayer() {
  static int players = 0;
  alias_ = L"velmora_media" + std::to_wstring(++players);
}

MciMediaPlayer::~MciMediaPlayer() { MediaClose(); }

std::wstring MciMediaPlayer::DeviceTypeFor(const std::wstring& address) {
  std::wstring path = address.substr(0, address.find_first_of(L"?#"));
  std::size_t dot = path.rfind(L'.');
  std::size_t slash = path.find_last_of(L"/\\");
  std::wstring extension;
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
    for (wchar_t c : path.substr(dot + 1)) extension += static_cast<wchar_t>(std::towlower(c));
  if (extension == L"wav") return L"waveaudio";
  if (extension == L"mid" || extension == L"midi" || extension == L"rmi") return L"sequencer";
  return L"mpegvideo";
}

void MciMediaPlayer::MediaClose() {
  if (opened_) Send(L"close " + alias_);
  opened_ = false;
  played_ = false;
}

bool MciMediaPlayer::MediaOpen(const Text& address) {
  MediaClose();
  std::wstring name = TextToWide(address);
  if (name.empty() || name.find(L'"') != std::wstring::npos) return false;
  if (!Send(L"open \"" + name + L"\" type " + DeviceTypeFor(name) + L" alias " + alias_))
    return false;
  opened_ = true;
  Send(L"set " + alias_ + L" time format milliseconds");
  return true;
}

bool MciMediaPlayer::MediaPlay(int fromMs) {
  if (!opened_) return false;
  std::wstring command = L"play " + alias_;
  if (fromMs >= 0) command += L" from " + std::to_wstring(fromMs);
  played_ = Send(command);
  return played_;
}

int MciMediaPlayer::MediaLengthMs() {
  if (!opened_) return 0;
  long long length = NumericStatus(alias_, L"length");
  return length < 0 || length > 0x7FFFFFFF ? 0 : static_cast<int>(length);
}

int MciMediaPlayer::MediaPosition() {
  if (!opened_) return -1;
  // Nothing stops a medium that plays but its end: stopped after a play, it
  // has played to its end. Windows then reports the length as the position;
  // Wine's MCI reports 0.
  if (played_ && Status(alias_, L"mode") == L"stopped") return MediaLengthMs();
  long long position = NumericStatus(alias_, L"position");
  return position < 0 || position > 0x7FFFFFFF ? -1 : static_cast<int>(position);
}

}  // namespace velmora
