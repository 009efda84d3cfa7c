// FindText, FindTextReverse, TextBetween, TextAfter and TextBefore over random
// texts, markers and start positions. Positions stay inside the text and on
// a character boundary of the walk each search makes; on ASCII input every
// result equals that of a naive search on std::string.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "text/search.h"
#include "text/text_ops.h"

namespace velmora::fuzz {
namespace {

// Passes every byte through AsciiLower when ignoreCase is set, so the naive searches can compare
// case-blind by plain byte equality on the folded copies.
std::string Folded(std::string_view bytes, bool ignoreCase) {
  std::string out(bytes);
  if (ignoreCase) std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
  return out;
}

// The positions a walk by characters from `from` stops at.
std::vector<bool> Stops(std::string_view t, std::size_t from) {
  // One flag per byte plus one for the end, which is never set; positions before `from` stay
  // false, so a hit earlier than the start fails the boundary check.
  std::vector<bool> stops(t.size() + 1, false);
  for (std::size_t i = from; i < t.size(); i += CharLength(t, i)) stops[i] = true;
  return stops;
}

// Positions are 1-based, so the match begins at byte position - 1; the caller checks first that
// the needle fits there.
bool MatchesAt(std::string_view t, int position, std::string_view needle, bool ignoreCase) {
  return Folded(t.substr(static_cast<std::size_t>(position - 1), needle.size()), ignoreCase) ==
         Folded(needle, ignoreCase);
}

// Returns a 1-based position or -1; a missing start or one below 1 means the first byte. A start
// at or past the end gives -1 even for an empty needle, which otherwise finds 1. Example:
// "abcabc", "c", start 4 gives s = 3, find 5, result 6.
int NaiveFind(std::string_view text, std::string_view needle, std::optional<int> start,
              bool ignoreCase) {
  std::string t = Folded(text, ignoreCase), n = Folded(needle, ignoreCase);
  long long s = start && *start >= 1 ? *start - 1LL : 0;
  if (s >= static_cast<long long>(t.size())) return -1;
  if (n.empty()) return 1;
  std::size_t at = t.find(n, static_cast<std::size_t>(s));
  return at == std::string::npos ? -1 : static_cast<int>(at + 1);
}

// The match must fit inside the first start - 1 bytes, clamped to the text; with no start, the
// whole text. Example: "abcabc", "bc", start 5 gives region 4, rfind up to 2 finds 1, result 2.
int NaiveFindReverse(std::string_view text, std::string_view needle, std::optional<int> start,
                     bool ignoreCase) {
  std::string t = Folded(text, ignoreCase), n = Folded(needle, ignoreCase);
  long long region = static_cast<long long>(t.size());
  if (start) region = std::clamp<long long>(*start - 1LL, 0, region);
  if (region == 0) return -1;
  if (n.empty()) return 1;
  if (static_cast<long long>(n.size()) > region) return -1;
  // Capping rfind at region - n.size() keeps the whole match inside the region.
  std::size_t at = t.rfind(n, static_cast<std::size_t>(region) - n.size());
  return at == std::string::npos ? -1 : static_cast<int>(at + 1);
}

// Right is sought only from the byte after left; the result is empty when either is missing or
// right follows left at once. Example: "x[ab]y" with "[" and "]" gives p 2, afterLeft 3, q 5, so
// "ab".
std::string NaiveBetween(std::string_view t, std::string_view left, std::string_view right,
                         int start, bool ignoreCase) {
  int p = NaiveFind(t, left, start, ignoreCase);
  if (p == -1) return "";
  int afterLeft = p + static_cast<int>(left.size());
  int q = NaiveFind(t, right, afterLeft, ignoreCase);
  if (q == -1 || q <= afterLeft) return "";
  return std::string(t.substr(static_cast<std::size_t>(afterLeft - 1), q - afterLeft));
}

// A negative start searches forward from byte -start, and one past the end finds nothing; zero or
// more searches backward, counting start from the end. Example: "a=b=c", "=", start 0 finds 4 and
// gives "c"; start -1 finds 2 and gives "b=c".
std::string NaiveAfter(std::string_view t, std::string_view marker, int start, bool ignoreCase) {
  int len = static_cast<int>(t.size());
  int p;
  if (start < 0) {
    // Negated as long long so that the lowest int does not overflow.
    long long from = -static_cast<long long>(start);
    p = NaiveFind(t, marker, from > len ? len + 1 : static_cast<int>(from), ignoreCase);
  } else {
    p = NaiveFindReverse(t, marker, len - start + 1, ignoreCase);
  }
  if (p == -1) return "";
  std::size_t cut = static_cast<std::size_t>(p - 1) + marker.size();
  return cut >= t.size() ? "" : std::string(t.substr(cut));
}

std::string NaiveBefore(std::string_view t, std::string_view marker, int start, bool ignoreCase) {
  int p;
  if (start >= 0)
    p = NaiveFind(t, marker, start, ignoreCase);
  else if (start == -1)
    p = NaiveFindReverse(t, marker, std::nullopt, ignoreCase);
  else
    p = NaiveFindReverse(t, marker, static_cast<int>(t.size()) + start + 1, ignoreCase);
  // p <= 1 covers both no match and a match at the first byte; each gives an empty result.
  return p <= 1 ? "" : std::string(t.substr(0, static_cast<std::size_t>(p - 1)));
}

void CheckFind(const Text& text, const Text& needle, std::optional<int> start, bool ignoreCase) {
  std::string_view t = text.view(), n = needle.view();
  int p = FindText(text, needle, start, ignoreCase);
  FUZZ_CHECK(p == -1 || (p >= 1 && p <= text.size()));
  if (p != -1 && !n.empty()) {
    // The same start rule as NaiveFind, as a 0-based byte offset.
    std::size_t s = start && *start >= 1 ? static_cast<std::size_t>(*start - 1) : 0;
    FUZZ_CHECK(static_cast<std::size_t>(p - 1) >= s);
    FUZZ_CHECK(p - 1 + needle.size() <= text.size());
    FUZZ_CHECK(MatchesAt(t, p, n, ignoreCase));
    // The hit must be a stop of a character walk from the start, not a byte inside a character.
    FUZZ_CHECK(Stops(t, s)[static_cast<std::size_t>(p - 1)]);
  }
  // Compared only on ASCII, where a byte-wise search and a search by characters must agree.
  if (IsAscii(t) && IsAscii(n)) FUZZ_CHECK(p == NaiveFind(t, n, start, ignoreCase));
}

void CheckFindReverse(const Text& text, const Text& needle, std::optional<int> start,
                      bool ignoreCase) {
  std::string_view t = text.view(), n = needle.view();
  int p = FindTextReverse(text, needle, start, ignoreCase);
  FUZZ_CHECK(p == -1 || (p >= 1 && p <= text.size()));
  if (p != -1 && !n.empty()) {
    long long region = start ? std::clamp<long long>(*start - 1LL, 0, text.size()) : text.size();
    FUZZ_CHECK(p - 1 + needle.size() <= region);
    FUZZ_CHECK(MatchesAt(t, p, n, ignoreCase));
    // The boundary is taken from a walk from the first byte, whatever the start.
    FUZZ_CHECK(Stops(t, 0)[static_cast<std::size_t>(p - 1)]);
  }
  if (IsAscii(t) && IsAscii(n)) FUZZ_CHECK(p == NaiveFindReverse(t, n, start, ignoreCase));
}

}  // namespace
}  // namespace velmora::fuzz

using namespace velmora;
using namespace velmora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  Text text(input.Field()), left(input.Field()), right(input.Field());
  int start = input.Number();
  bool ignoreCase = input.Flag();
  std::string_view t = text.view();
  bool ascii = IsAscii(t) && IsAscii(left.view()) && IsAscii(right.view());

  // Each search runs with the fuzzed start and with none; left serves as the needle.
  CheckFind(text, left, start, ignoreCase);
  CheckFind(text, left, std::nullopt, ignoreCase);
  CheckFindReverse(text, left, start, ignoreCase);
  CheckFindReverse(text, left, std::nullopt, ignoreCase);

  Text between = TextBetween(text, left, right, start, ignoreCase);
  Text after = TextAfter(text, left, start, ignoreCase);
  Text before = TextBefore(text, left, start, ignoreCase);
  // Every result must be a piece of the text in place, wherever the markers fall.
  FUZZ_CHECK(t.find(between.view()) != std::string_view::npos);
  FUZZ_CHECK(t.ends_with(after.view()));
  FUZZ_CHECK(t.starts_with(before.view()));
  if (ascii) {
    FUZZ_CHECK(between.bytes() == NaiveBetween(t, left.view(), right.view(), start, ignoreCase));
    FUZZ_CHECK(after.bytes() == NaiveAfter(t, left.view(), start, ignoreCase));
    FUZZ_CHECK(before.bytes() == NaiveBefore(t, left.view(), start, ignoreCase));
  }
  return 0;
}
