// DecideResume over random answers. Whatever the status, Content-Range and
// lengths, the decision is one of the four and holds together: a range is
// appended only where the partial file ends, a 416 passes only when the part
// is the whole file, a failure is one short line, and a file is complete
// only at the length the answer announced.

#include "fuzz/fuzz_input.h"
#include "net/resume_decision.h"

using namespace velmora;
using namespace velmora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  int status = input.Number();
  std::string_view contentRange = input.Field();
  std::int64_t contentLength = input.Number();
  std::int64_t kept = input.Number();
  if (kept < 0) kept = -kept;
  std::int64_t written = input.Number();
  if (written < 0) written = -written;

  ResumeDecision d = DecideResume(status, contentRange, contentLength, kept);
  using Action = ResumeDecision::Action;
  FUZZ_CHECK(d.expectedSize >= -1);
  FUZZ_CHECK((d.action == Action::kRefuse) == !d.failure.empty());
  FUZZ_CHECK(!HasLineBreak(d.failure) && d.failure.size() < 80);
  switch (d.action) {
    case Action::kAppend:
      FUZZ_CHECK(status == 206);
      FUZZ_CHECK(d.expectedSize == -1 || d.expectedSize > kept);
      break;
    case Action::kRestart:
      FUZZ_CHECK(status == 200);
      FUZZ_CHECK(d.expectedSize == (contentLength < 0 ? -1 : contentLength));
      break;
    case Action::kAlreadyComplete:
      FUZZ_CHECK(status == 416 && kept > 0 && d.expectedSize == kept);
      FUZZ_CHECK(DownloadComplete(d, kept));
      break;
    case Action::kRefuse:
      FUZZ_CHECK(d.expectedSize == -1);
      break;
  }
  if (d.expectedSize >= 0)
    FUZZ_CHECK(DownloadComplete(d, written) == (written == d.expectedSize));
  else
    FUZZ_CHECK(DownloadComplete(d, written));
  return 0;
}
