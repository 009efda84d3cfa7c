#pragma once
// What a download does with the server's final answer, given what a partial
// file from an earlier run already holds. Both platforms' transfers decide
// through here.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

struct ResumeDecision {
  enum class Action {
    kAppend,           // a range that starts where the file ends: add the body
    kRestart,          // the whole file: empty the partial file, then write the body
    kAlreadyComplete,  // the partial file holds everything: ignore the body
    kRefuse,           // nothing usable: stop, keep the partial file as it is
  };
  Action action = Action::kRefuse;
  std::int64_t expectedSize = -1;  // the whole file's bytes; -1 when not announced
  std::string failure;             // for kRefuse, one line
};

// status and the Content-Range value (empty when absent) of the final
// answer, its Content-Length (-1 when absent), and kept, the bytes the
// partial file holds (a Range of "bytes=kept-" was asked when kept > 0).
ResumeDecision DecideResume(int status, std::string_view contentRange, std::int64_t contentLength,
                            std::int64_t kept);

// Whether a transfer that ended cleanly left size bytes that make the whole
// file: its announced length, or any length when none was announced.
bool DownloadComplete(const ResumeDecision& decision, std::int64_t size);

}  // namespace velmora
