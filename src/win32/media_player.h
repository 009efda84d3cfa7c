#pragma once
// MediaPlayer on the Media Control Interface, all times in milliseconds. The
// device type comes from the address's extension. Every MCI command runs on
// the player's own thread (mci_device_thread.h); the calling thread posts
// commands, waits for an open or a play while it handles its window's
// messages (sys/off_thread.h), and reads the length and position that the
// player's thread last saw. Use from one thread; calls may nest in those
// waits, and a later open takes over from one still waiting.

#include <memory>
#include <string>

#include "app/media_player.h"
#include "win32/mci_device_thread.h"
#include "win32/mci_send_string.h"

namespace velmora {

class MciMediaPlayer final : public MediaPlayer {
 public:
  explicit MciMediaPlayer(MciSendString send = WinmmMciSendString());
  // Closes the medium and ends the player's thread, without waiting for a
  // thread that is in an open: that one ends with the process.
  ~MciMediaPlayer() override;
  MciMediaPlayer(const MciMediaPlayer&) = delete;
  MciMediaPlayer& operator=(const MciMediaPlayer&) = delete;

  // A local file name or an http/https address. An address holding a double
  // quote is refused: it would end the quoted name and add to the command.
  // False once waits are aborted (the window has closed) or a later open has
  // taken over. When the player's thread is still in a command (an open
  // waiting on a server, say), that thread is left to finish it, close its
  // medium and end, and a new one takes over.
  bool MediaOpen(const Text& address) override;
  bool MediaPlay(int fromMs) override;
  // As the player's thread last saw them; it looks every 0.1 s while a
  // medium is open.
  int MediaLengthMs() override;
  // Once the medium has played to its end, its length.
  int MediaPosition() override;
  // MCI's "close": playback stops and the device is released. Does not wait
  // while the player's thread is in an open.
  void MediaClose() override;

  // The MCI device type for an address: "mpegvideo" (DirectShow, which
  // takes mp3 and most other formats), "waveaudio" for .wav, "sequencer"
  // for MIDI. Only the path counts, not a query or fragment.
  static std::wstring DeviceTypeFor(const std::wstring& address);

 private:
  // Waits for the command while the calling thread handles its messages.
  bool Await(const MciDeviceThread::Ticket& ticket);

  MciSendString send_;
  std::shared_ptr<MciDeviceThread> device_;
  unsigned opens_ = 0;  // counts opens and closes, so a nested one can be noticed
};

}  // namespace velmora
