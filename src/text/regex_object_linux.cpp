#include <unicode/uregex.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/charset.h"
#include "text/regex_object.h"
#include "text/search.h"
#include "text/text_ops.h"

namespace velmora {

namespace {

struct Span {
  int32_t start = -1;  // UTF-16 units; -1: the group took no part in the match
  int32_t end = -1;
};

struct Match {
  Span whole;
  std::vector<Span> groups;
};

struct RegexCloser {
  void operator()(URegularExpression* regex) const { uregex_close(regex); }
};
// A compiled pattern, or a matcher that shares one with its clones.
using Regex = std::unique_ptr<URegularExpression, RegexCloser>;

// Compiling a case-insensitive pattern closes its character classes over
// case, which takes milliseconds; the charset step runs the same pattern on
// every answer, so each thread keeps the last pattern it compiled and hands
// out clones of it, which share the compiled form.
Regex Compile(const Text& pattern, uint32_t flags) {
  struct Compiled {
    Text source;
    uint32_t flags = 0;
    Regex regex;
  };
  thread_local Compiled last;
  if (!last.regex || last.source != pattern || last.flags != flags) {
    std::u16string units = TextToUtf16Units(pattern);
    UErrorCode status = U_ZERO_ERROR;
    Regex compiled(
        uregex_open(units.data(), static_cast<int32_t>(units.size()), flags, nullptr, &status));
    if (U_FAILURE(status) || !compiled) return nullptr;
    last = {pattern, flags, std::move(compiled)};
  }
  UErrorCode status = U_ZERO_ERROR;
  Regex matcher(uregex_clone(last.regex.get(), &status));
  if (U_FAILURE(status)) return nullptr;
  return matcher;
}

// A matcher of the pattern over subject, which must outlive it.
Regex MatcherOver(const Text& pattern, uint32_t flags, const std::u16string& subject) {
  Regex matcher = Compile(pattern, flags);
  if (!matcher) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  uregex_setText(matcher.get(), subject.data(), static_cast<int32_t>(subject.size()), &status);
  if (U_FAILURE(status)) return nullptr;
  return matcher;
}

}  // namespace

struct RegexObject::State {
  Text pattern;
  uint32_t flags = 0;
  bool global = true;
  bool ran = false;  // the last search compiled and ran
  std::u16string subject;
  Text subjectText;  // subject back in code page 936, where positions are placed
  std::vector<Match> matches;

  const Match* FindMatch(int matchIndex) const {
    if (matchIndex < 1 || matchIndex > static_cast<int>(matches.size())) return nullptr;
    return &matches[static_cast<std::size_t>(matchIndex - 1)];
  }

  // The span's text; position gets where that text is first found in the
  // subject's bytes from byte firstIndex on. firstIndex counts UTF-16 units,
  // never more than the bytes before the match, so the search starts at or
  // before the match and finds it at its own place.
  Text SpanText(const Span& span, int32_t firstIndex, int* position) const {
    Text text;
    if (span.start >= 0)
      text = Utf16UnitsToText(std::u16string_view(subject).substr(
          static_cast<std::size_t>(span.start), static_cast<std::size_t>(span.end - span.start)));
    if (position) {
      int found = FindText(subjectText, text, firstIndex);
      *position = found == -1 ? -2 : found - 1;
    }
    return text;
  }
};

RegexObject::RegexObject() : state_(std::make_unique<State>()) {}
RegexObject::~RegexObject() = default;
RegexObject::RegexObject(const RegexObject& other)
    : state_(std::make_unique<State>(*other.state_)) {}
RegexObject& RegexObject::operator=(const RegexObject& other) {
  if (this != &other) *state_ = *other.state_;
  return *this;
}

bool RegexObject::Search(const Text& pattern, const Text& subject, bool caseSensitive,
                         bool multiline, bool global, bool expandQuoteToken) {
  State& s = *state_;
  // No UREGEX_DOTALL: "." stops at line breaks, so a tag broken across lines
  // does not match as a whole.
  s.flags = (caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE) | (multiline ? UREGEX_MULTILINE : 0);
  s.global = global;
  s.pattern = expandQuoteToken ? ReplaceAll(pattern, QuoteToken(), Text("\"")) : pattern;
  s.subject = TextToUtf16Units(subject);
  s.subjectText = Utf16UnitsToText(s.subject);
  s.matches.clear();

  Regex matcher = MatcherOver(s.pattern, s.flags, s.subject);
  s.ran = matcher != nullptr;
  if (!s.ran) return false;
  UErrorCode status = U_ZERO_ERROR;
  while (uregex_findNext(matcher.get(), &status) && U_SUCCESS(status)) {
    Match match;
    match.whole = {uregex_start(matcher.get(), 0, &status), uregex_end(matcher.get(), 0, &status)};
    for (int32_t group = 1; group <= uregex_groupCount(matcher.get(), &status); ++group)
      match.groups.push_back(
          {uregex_start(matcher.get(), group, &status), uregex_end(matcher.get(), group, &status)});
    s.matches.push_back(std::move(match));
    if (!s.global) break;
  }
  return true;
}

Text RegexObject::GetPattern() const { return state_->pattern; }

Text RegexObject::ReplaceMatches(const Text& replacement) const {
  const State& s = *state_;
  if (!s.ran) return Text();
  Regex matcher = MatcherOver(s.pattern, s.flags, s.subject);
  if (!matcher) return Text();
  std::u16string with = TextToUtf16Units(replacement);
  auto replace = s.global ? uregex_replaceAll : uregex_replaceFirst;
  // The first call measures the result; each call starts from the subject's
  // beginning.
  UErrorCode status = U_ZERO_ERROR;
  int32_t length =
      replace(matcher.get(), with.data(), static_cast<int32_t>(with.size()), nullptr, 0, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return Text();
  std::u16string result(static_cast<std::size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  replace(matcher.get(), with.data(), static_cast<int32_t>(with.size()), result.data(), length,
          &status);
  return U_SUCCESS(status) ? Utf16UnitsToText(result) : Text();
}

int RegexObject::MatchCount() const { return static_cast<int>(state_->matches.size()); }

Text RegexObject::MatchText(int matchIndex, int* position) const {
  const Match* match = state_->FindMatch(matchIndex);
  if (!match) return Text();
  return state_->SpanText(match->whole, match->whole.start, position);
}

Text RegexObject::SubMatchText(int matchIndex, int subMatchIndex, int* position) const {
  const Match* match = state_->FindMatch(matchIndex);
  if (!match || subMatchIndex < 1 || subMatchIndex > static_cast<int>(match->groups.size()))
    return Text();
  return state_->SpanText(match->groups[static_cast<std::size_t>(subMatchIndex - 1)],
                          match->whole.start, position);
}

int RegexObject::SubMatchCount() const {
  const State& s = *state_;
  return s.matches.empty() ? 0 : static_cast<int>(s.matches.front().groups.size());
}

}  // namespace velmora
