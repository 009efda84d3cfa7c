#pragma once
// An xdg-open first on PATH that records its arguments instead of opening
// anything; under Wine, the host's xdg-open that winebrowser calls. A death test's child process,
// started with the parent's environment, finds the parent's opener and records into the same log.

#include <chrono>
#include <string>
#include <vector>

namespace velmora::test {

class RecordingOpener {
 public:
  RecordingOpener();
  ~RecordingOpener();
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  // The directory to put first on a child's PATH.
  const std::string& directory() const { return directory_; }
  // The arguments of every run so far, waiting a bounded time (5 s, 10 s
  // under Wine) until there are count.
  std::vector<std::string> Opened(std::size_t count) const;

 private:
  std::string ReadLog() const;

  std::string directory_;
  std::string oldPath_;
  // The log the opener appends to, and where this recorder's part of it
  // begins (under Wine the log is shared by the whole run).
  std::string log_;
  std::size_t from_ = 0;
  std::chrono::seconds bound_{5};
  bool owner_ = false;
};

}  // namespace velmora::test
