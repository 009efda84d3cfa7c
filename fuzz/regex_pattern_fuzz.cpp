// RegexObject with random patterns, subjects and settings. A pattern the
// engine rejects is reported by Search and leaves every read empty; it never
// throws. Results that exist lie in the subject, and a copy reads the same.

#include "fuzz/fuzz_input.h"
#include "text/regex_object.h"

using namespace velmora;
using namespace velmora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  Text pattern(input.Field()), replacement(input.Field());
  int settings = input.Number();
  Text subject(input.Rest());

  RegexObject regex;
  bool ran = regex.Search(pattern, subject, settings & 1, settings & 2, settings & 4, settings & 8);
  if (!ran) {
    FUZZ_CHECK(regex.MatchCount() == 0 && regex.SubMatchCount() == 0);
    FUZZ_CHECK(regex.MatchText(1).empty() && regex.ReplaceMatches(replacement).empty());
    return 0;
  }
  if (!(settings & 8)) FUZZ_CHECK(regex.GetPattern() == pattern);
  if (!(settings & 4)) FUZZ_CHECK(regex.MatchCount() <= 1);
  // Positions are placed in the subject as code page 936 reads it back; on
  // ASCII that is the subject itself.
  bool ascii = IsAscii(subject.view());
  RegexObject copy = regex;
  FUZZ_CHECK(copy.MatchCount() == regex.MatchCount());
  for (int i = 1; i <= regex.MatchCount(); ++i) {
    int position = 0;
    Text match = regex.MatchText(i, &position);
    FUZZ_CHECK(copy.MatchText(i) == match);
    if (ascii)
      FUZZ_CHECK(position == -2 || (position >= 0 && position + match.size() <= subject.size()));
    for (int group = 1; group <= regex.SubMatchCount(); ++group) {
      regex.SubMatchText(i, group, &position);
      if (ascii) FUZZ_CHECK(position == -2 || (position >= 0 && position <= subject.size()));
    }
  }
  regex.ReplaceMatches(replacement);
  return 0;
}
