#pragma once
// One MCI device and the thread that owns it. MCI ties a device to the thread
// that opened it (under Wine another thread's commands for its alias fail),
// so every command for the device runs on this thread, in the order posted.
// Other threads post commands, wait for them if they like, and read what
// this thread last saw of its medium. Hold it by shared_ptr: the thread
// holds it too, until it ends after Retire().

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "win32/mci_send_string.h"

namespace velmora {

class MciDeviceThread {
 public:
  // What the thread last saw of its medium. After an open or a close is
  // posted, nothing is open until the thread has seen otherwise.
  struct Seen {
    bool opened = false;
    int lengthMs = 0;
    int positionMs = -1;  // the length once the medium has played to its end
  };
  // A posted command; its outcome is the thread's to write.
  struct Command;
  using Ticket = std::shared_ptr<Command>;

  // A running thread with a device alias of its own; null when no thread can
  // be had.
  static std::shared_ptr<MciDeviceThread> Start(MciSendString send);
  explicit MciDeviceThread(MciSendString send);

  // Closes the medium that is open, then opens name as an MCI device of type.
  Ticket PostOpen(std::wstring name, std::wstring type);
  // fromMs -1: from the current position.
  Ticket PostPlay(int fromMs);
  Ticket PostClose();

  // Blocks until the command has run, or never will (the thread was
  // retired), or waits are aborted (wait_abort.h). True when it ran and
  // succeeded.
  bool Wait(const Ticket& ticket);
  // Whether the command has run and succeeded.
  bool Succeeded(const Ticket& ticket) const;
  // Blocks until the command has run or never will, unless the thread is in
  // an open: an open may wait on a server without bound.
  void WaitUnlessOpening(const Ticket& ticket);
  // Blocks until the thread has ended, unless it is in an open.
  void WaitForEndUnlessOpening();

  Seen LastSeen() const;
  // Whether a command is running.
  bool Busy() const;
  // The commands not yet begun are dropped; the thread finishes the one it
  // runs, closes its medium and ends.
  void Retire();

 private:
  enum class Kind { kNone, kOpen, kOther };

  Ticket Post(Kind kind, bool closes, std::function<bool()> run);
  void Run();
  bool Send(const std::wstring& command);
  std::wstring Status(const wchar_t* item);
  long long NumericStatus(const wchar_t* item);
  // The medium's length and position, read through MCI.
  Seen Look();
  bool Open(const std::wstring& name, const std::wstring& type);
  bool Play(int fromMs);
  void Close();

  const MciSendString send_;
  const std::wstring alias_;
  // The thread's own.
  bool opened_ = false;
  bool played_ = false;       // a play was started since the medium was opened
  bool seenPlaying_ = false;  // a look saw it playing since the last play

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Ticket> queue_;
  Seen seen_;
  Kind running_ = Kind::kNone;
  bool retired_ = false;
  bool ended_ = false;
};

}  // namespace velmora
