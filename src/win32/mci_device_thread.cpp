#include "win32/mci_device_thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cwchar>
#include <system_error>
#include <thread>
#include <utility>

#include "sys/wait_abort.h"

namespace velmora {

struct MciDeviceThread::Command {
  Kind kind;
  bool closes;  // closes the medium that is open
  std::function<bool()> run;
  // Written by the thread, under the mutex.
  bool done = false;
  bool succeeded = false;
};

namespace {

// While a medium is open, how often the thread looks at it.
constexpr auto kLookInterval = std::chrono::milliseconds(100);

std::wstring NextAlias() {
  static std::atomic<int> devices{0};
  return L"velmora_media" + std::to_wstring(++devices);
}

int ToMs(long long value, int otherwise) {
  return value < 0 || value > 0x7FFFFFFF ? otherwise : static_cast<int>(value);
}

}  // namespace

MciDeviceThread::MciDeviceThread(MciSendString send)
    : send_(std::move(send)), alias_(NextAlias()) {}

std::shared_ptr<MciDeviceThread> MciDeviceThread::Start(MciSendString send) {
  auto device = std::make_shared<MciDeviceThread>(std::move(send));
  try {
    // Never joined: it ends by itself once retired, or with the process.
    std::thread([device] { device->Run(); }).detach();
  } catch (const std::system_error&) {
    return nullptr;
  }
  return device;
}

MciDeviceThread::Ticket MciDeviceThread::PostOpen(std::wstring name, std::wstring type) {
  return Post(Kind::kOpen, true,
              [this, name = std::move(name), type = std::move(type)] { return Open(name, type); });
}

MciDeviceThread::Ticket MciDeviceThread::PostPlay(int fromMs) {
  return Post(Kind::kOther, false, [this, fromMs] { return Play(fromMs); });
}

MciDeviceThread::Ticket MciDeviceThread::PostClose() {
  return Post(Kind::kOther, true, [this] {
    Close();
    return true;
  });
}

MciDeviceThread::Ticket MciDeviceThread::Post(Kind kind, bool closes, std::function<bool()> run) {
  auto command = std::make_shared<Command>(Command{kind, closes, std::move(run)});
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(command);
    if (closes) seen_ = Seen{};
  }
  changed_.notify_all();
  return command;
}

bool MciDeviceThread::Wait(const Ticket& ticket) {
  std::unique_lock<std::mutex> lock(mutex_);
  // In slices: nothing here is woken by an abort.
  while (!ticket->done && !retired_ && !WaitsAborted())
    changed_.wait_for(lock, std::chrono::milliseconds(100));
  return ticket->done && ticket->succeeded;
}

bool MciDeviceThread::Succeeded(const Ticket& ticket) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ticket->done && ticket->succeeded;
}

void MciDeviceThread::WaitUnlessOpening(const Ticket& ticket) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return ticket->done || retired_ || running_ == Kind::kOpen; });
}

void MciDeviceThread::WaitForEndUnlessOpening() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return ended_ || running_ == Kind::kOpen; });
}

MciDeviceThread::Seen MciDeviceThread::LastSeen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

bool MciDeviceThread::Busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_ != Kind::kNone;
}

void MciDeviceThread::Retire() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    retired_ = true;
    queue_.clear();
  }
  changed_.notify_all();
}

void MciDeviceThread::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  auto due = [&] { return !queue_.empty() || retired_; };
  // What was seen stands unless an open or a close was posted meanwhile.
  auto show = [&](const Seen& seen) {
    if (std::none_of(queue_.begin(), queue_.end(), [](const Ticket& c) { return c->closes; }))
      seen_ = seen;
  };
  for (;;) {
    if (!opened_) {
      changed_.wait(lock, due);
    } else if (!changed_.wait_for(lock, kLookInterval, due)) {
      lock.unlock();
      Seen seen = Look();
      lock.lock();
      show(seen);
      continue;
    }
    if (retired_) break;
    Ticket command = std::move(queue_.front());
    queue_.pop_front();
    running_ = command->kind;
    changed_.notify_all();
    lock.unlock();
    bool succeeded = command->run();
    Seen seen = Look();
    lock.lock();
    running_ = Kind::kNone;
    command->done = true;
    command->succeeded = succeeded;
    show(seen);
    changed_.notify_all();
  }
  lock.unlock();
  Close();
  lock.lock();
  ended_ = true;
  changed_.notify_all();
}

bool MciDeviceThread::Send(const std::wstring& command) {
  std::wstring answer;
  return send_(command, answer) == 0;
}

// A status item of the open medium; empty when MCI gives none.
std::wstring MciDeviceThread::Status(const wchar_t* item) {
  std::wstring answer;
  if (send_(L"status " + alias_ + L" " + item, answer) != 0) return {};
  return answer;
}

// A numeric status item; -1 when MCI gives none.
long long MciDeviceThread::NumericStatus(const wchar_t* item) {
  std::wstring answer = Status(item);
  wchar_t* end = nullptr;
  long long value = std::wcstoll(answer.c_str(), &end, 10);
  return end == answer.c_str() ? -1 : value;
}

MciDeviceThread::Seen MciDeviceThread::Look() {
  Seen seen;
  if (!opened_) return seen;
  seen.opened = true;
  seen.lengthMs = ToMs(NumericStatus(L"length"), 0);
  // Nothing stops a medium that plays but its end: seen playing after a play
  // and stopped now, it has played to its end. Windows then reports the
  // length as the position; Wine's MCI reports 0. Right after a play, Wine's
  // MCI may still report "stopped" for a moment.
  std::wstring mode = played_ ? Status(L"mode") : std::wstring();
  if (mode == L"playing") seenPlaying_ = true;
  if (seenPlaying_ && mode == L"stopped")
    seen.positionMs = seen.lengthMs;
  else
    seen.positionMs = ToMs(NumericStatus(L"position"), -1);
  return seen;
}

bool MciDeviceThread::Open(const std::wstring& name, const std::wstring& type) {
  Close();
  if (!Send(L"open \"" + name + L"\" type " + type + L" alias " + alias_)) return false;
  opened_ = true;
  Send(L"set " + alias_ + L" time format milliseconds");
  return true;
}

bool MciDeviceThread::Play(int fromMs) {
  if (!opened_) return false;
  std::wstring command = L"play " + alias_;
  if (fromMs >= 0) command += L" from " + std::to_wstring(fromMs);
  played_ = Send(command);
  seenPlaying_ = false;
  return played_;
}

void MciDeviceThread::Close() {
  if (opened_) Send(L"close " + alias_);
  opened_ = false;
  played_ = false;
  seenPlaying_ = false;
}

}  // namespace velmora
