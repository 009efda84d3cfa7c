#pragma once
// MediaPlayer on the Media Control Interface (winmm's mciSendStringW), all
// times in milliseconds. The device type comes from the address's
// extension. Use from one thread; the sound plays on MCI's own.

#include <string>

#include "app/media_player.h"

namespace velmora {

class MciMediaPlayer final : public MediaPlayer {
 public:
  MciMediaPlayer();
  ~MciMediaPlayer() override;
  MciMediaPlayer(const MciMediaPlayer&) = delete;
  MciMediaPlayer& operator=(const MciMediaPlayer&) = delete;

  // A local file name or an http/https address. An address holding a double
  // quote is refused: it would end the quoted name and add to the command.
  bool MediaOpen(const Text& address) override;
  bool MediaPlay(int fromMs) override;
  int MediaLengthMs() override;
  // Once the medium has played to its end, its length.
  int MediaPosition() override;
  // MCI's "close": playback stops and the device is released.
  void MediaClose() override;

  // The MCI device type for an address: "mpegvideo" (DirectShow, which
  // takes mp3 and most other formats), "waveaudio" for .wav, "sequencer"
  // for MIDI. Only the path counts, not a query or fragment.
  static std::wstring DeviceTypeFor(const std::wstring& address);

 private:
  std::wstring alias_;
  bool opened_ = false;
  bool played_ = false;  // a play was started since the medium was opened
};

}  // namespace velmora
