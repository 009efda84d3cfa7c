// MergeCookies over random cookie lists. The merge holds no deleted entry and
// no repeat; it keeps every live entry received and adds only entries that
// were sent; it brings in no line break that neither list had.

#include <algorithm>

#include "fuzz/fuzz_input.h"
#include "http/cookies.h"
#include "text/text_ops.h"

namespace velmora::fuzz {
namespace {

// A list as the merge reads it: trimmed, and a final ";" made a full separator.
Text TrimmedList(const Text& cookies) {
  Text trimmed = TrimBlanks(cookies);
  return trimmed.view().ends_with(';') ? trimmed + Text(" ") : trimmed;
}

}  // namespace
}  // namespace velmora::fuzz

using namespace velmora;
using namespace velmora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  Text sent(input.Field()), received(input.Field());
  const Text separator("; ");
  bool hadLineBreak = HasLineBreak(sent.view()) || HasLineBreak(received.view());

  Text send = sent, receive = received;
  Text merged = MergeCookies(send, receive);
  FUZZ_CHECK(merged == send);
  FUZZ_CHECK(receive == TrimmedList(received));
  if (!hadLineBreak) FUZZ_CHECK(!HasLineBreak(merged.view()));

  TextArray entries = SplitText(merged, separator);
  TextArray receivedEntries = SplitText(receive, separator);
  TextArray sentEntries = SplitText(TrimmedList(sent), separator);
  // Where a lone lead byte ends an entry it takes the "; " after it for its
  // second byte, so entries are only told apart on ASCII.
  bool ascii = IsAscii(sent.view()) && IsAscii(received.view());
  for (const Text& entry : entries) {
    FUZZ_CHECK(!entry.view().ends_with("=deleted"));
    FUZZ_CHECK(std::count(entries.begin(), entries.end(), entry) == 1);
    if (ascii)
      FUZZ_CHECK(std::count(receivedEntries.begin(), receivedEntries.end(), entry) > 0 ||
                 std::count(sentEntries.begin(), sentEntries.end(), entry) > 0);
  }
  // Every live entry received stays (an empty one leaves no trace).
  for (const Text& entry : receivedEntries)
    if (ascii && !entry.empty() && !entry.view().ends_with("=deleted"))
      FUZZ_CHECK(std::count(entries.begin(), entries.end(), entry) == 1);
  return 0;
}
