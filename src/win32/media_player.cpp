/*
 * MciMediaPlayer turns each call into a command posted to its MciDeviceThread. Opens and plays are
 * awaited while messages keep flowing, and length and position come from the thread's last look.
 * opens_ lets an outer wait notice a nested open or close and give way.
 */
#include "win32/media_player.h"

#include <cwctype>
#include <utility>

#include "sys/off_thread.h"
#include "text/wide_text.h"

namespace velmora {

MciMediaPlayer::MciMediaPlayer(MciSendString send) : send_(std::move(send)) {}

MciMediaPlayer::~MciMediaPlayer() {
  if (!device_) return;
  device_->Retire();
  device_->WaitForEndUnlessOpening();
}

// Only the text before any '?' or '#' counts, and only a dot after the last slash starts the
// extension: "Song.MP3?x=1" gives "mp3", hence mpegvideo; "dir.v2/track" has no extension and also
// gives mpegvideo.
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
  // Counting a close makes any open or play still being awaited return false.
  ++opens_;
  if (device_) device_->WaitUnlessOpening(device_->PostClose());
}

bool MciMediaPlayer::MediaOpen(const Text& address) {
  ++opens_;
  // A thread stuck in a command is left to finish alone, so this open gets a fresh thread instead
  // of queueing behind it.
  if (device_ && device_->Busy()) {
    device_->Retire();
    device_.reset();
  }
  std::wstring name = TextToWide(address);
  if (name.empty() || name.find(L'"') != std::wstring::npos) {
    if (device_) device_->PostClose();
    return false;
  }
  if (!device_) device_ = MciDeviceThread::Start(send_);
  return device_ && Await(device_->PostOpen(name, DeviceTypeFor(name)));
}

bool MciMediaPlayer::MediaPlay(int fromMs) {
  if (!device_ || !device_->LastSeen().opened) return false;
  return Await(device_->PostPlay(fromMs));
}

bool MciMediaPlayer::Await(const MciDeviceThread::Ticket& ticket) {
  // device_ may be replaced by a nested open during the wait; the copy keeps this thread alive for
  // Succeeded.
  unsigned open = opens_;
  std::shared_ptr<MciDeviceThread> device = device_;
  bool waited = RunOffThreadUntilAborted([device, ticket] { device->Wait(ticket); });
  // An open nested in the wait owns the player now.
  return waited && open == opens_ && device->Succeeded(ticket);
}

int MciMediaPlayer::MediaLengthMs() { return device_ ? device_->LastSeen().lengthMs : 0; }

int MciMediaPlayer::MediaPosition() { return device_ ? device_->LastSeen().positionMs : -1; }

}  // namespace velmora
