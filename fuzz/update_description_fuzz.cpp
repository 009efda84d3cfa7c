// The update check over random pages, without the network: this file
// supplies the page read and the pause that update_check.cpp calls, so the
// fuzzer's input is the page. Whatever a page holds, the check opens nothing
// but a web address, tells the user before it opens, and ends the program
// only after opening.

#include <string>

#include "fuzz/fuzz_input.h"
#include "sys/web_address.h"
#include "text/text_ops.h"
#include "update/http_read.h"
#include "update/update_check.h"
#include "update/wait_pumping.h"

namespace velmora {

namespace {
Bytes fuzzedPage;
}  // namespace

Bytes HttpRead(const Text&) { return fuzzedPage; }
bool WaitPumping(std::int64_t, int) { return true; }

}  // namespace velmora

namespace {

using namespace velmora;
using namespace velmora::fuzz;

struct ProgramEnded {};

class RecordingUi : public UpdateUi {
 public:
  void ShowUpdateNotice(const Text&) override { ++notices; }
  void ShellOpen(const Text& address) override {
    FUZZ_CHECK(notices == 1 && opened.empty());
    opened = address.bytes();
  }
  [[noreturn]] void ExitProgram() override {
    FUZZ_CHECK(!opened.empty());
    throw ProgramEnded();
  }

  int notices = 0;
  std::string opened;
};

// Independent of IsWebAddress: the scheme, a host, and no byte that could end
// the address on a command line.
bool LooksLikeWebAddress(std::string_view address) {
  std::string lower(address);
  for (char& c : lower) c = AsciiLower(c);
  std::size_t host = lower.starts_with("http://") ? 7 : lower.starts_with("https://") ? 8 : 0;
  if (host == 0 || host == address.size()) return false;
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7F || c == '"') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzedPage.assign(reinterpret_cast<const char*>(data), size);
  ReadUpdateDescription(Text("http://127.0.0.1/velmora"));
  RecordingUi ui;
  try {
    CheckForUpdate(Text("http://127.0.0.1/velmora"), ui);
  } catch (const ProgramEnded&) {
    FUZZ_CHECK(LooksLikeWebAddress(ui.opened) && IsWebAddress(Text(ui.opened)));
    return 0;
  }
  FUZZ_CHECK(ui.notices == 0 && ui.opened.empty());
  return 0;
}
