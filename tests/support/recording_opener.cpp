/*
 * Reads the log the recording opener appends to. Opened splits what lies after from_ into
 * NUL-ended arguments, rereading every 20 ms until count of them appear or bound_ passes.
 */
#include "recording_opener.h"

#include <thread>

#include "file_bytes.h"

namespace velmora::test {

std::string RecordingOpener::ReadLog() const { return ReadFileBytes(log_); }

std::vector<std::string> RecordingOpener::Opened(std::size_t count) const {
  std::vector<std::string> args;
  // An empty log path means the constructor found no opener, so the result is empty at once.
  if (log_.empty()) return args;
  auto end = std::chrono::steady_clock::now() + bound_;
  // The loop always reads at least once, even with a bound that has already passed.
  do {
    std::string all = ReadLog();
    args.clear();
    // Each argument closed by a NUL, so blanks and empty arguments show.
    for (std::size_t from = from_, nul; (nul = all.find('\0', from)) != std::string::npos;
         from = nul + 1)
      args.push_back(all.substr(from, nul - from));
    if (args.size() >= count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return args;
}

}  // namespace velmora::test
