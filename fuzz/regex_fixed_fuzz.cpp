// The meta-tag search of the charset step over random subjects. The pattern
// always runs; every match and its group lie in the subject where the
// object places them, and on ASCII the name holds only [-A-Za-z0-9_].

#include "fuzz/fuzz_input.h"
#include "text/ascii_case.h"
#include "text/regex_object.h"

using namespace velmora;
using namespace velmora::fuzz;

namespace {

void CheckPlaced(const Text& subject, const Text& part, int position) {
  FUZZ_CHECK(position == -2 || (position >= 0 && position + part.size() <= subject.size()));
  if (position >= 0)
    FUZZ_CHECK(subject.view().substr(static_cast<std::size_t>(position), part.view().size()) ==
               part.view());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  Text subject(input.Rest());
  RegexObject regex;
  FUZZ_CHECK(regex.Search(Text("<meta.+?charset=[^\\w]?([-\\w]+)"), subject));
  FUZZ_CHECK(regex.MatchCount() >= 0 && regex.MatchCount() <= subject.size());
  bool ascii = IsAscii(subject.view());
  for (int i = 1; i <= regex.MatchCount(); ++i) {
    int position = 0, groupPosition = 0;
    Text match = regex.MatchText(i, &position);
    Text name = regex.SubMatchText(i, 1, &groupPosition);
    if (!ascii) continue;  // "?" may stand for what code page 936 lacks
    CheckPlaced(subject, match, position);
    CheckPlaced(subject, name, groupPosition);
    FUZZ_CHECK(StartsWithIgnoringCase(match.view(), "<meta"));
    FUZZ_CHECK(!name.empty() && match.view().ends_with(name.view()));
    for (char c : name.view())
      FUZZ_CHECK(c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                 (c >= 'A' && c <= 'Z'));
  }
  FUZZ_CHECK(regex.SubMatchCount() == (regex.MatchCount() ? 1 : 0));
  return 0;
}
