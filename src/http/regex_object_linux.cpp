#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "text/icu_text.h"
#include "http/regex_object.h"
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

// A matcher together with the compiled pattern it runs, which must outlive it.
struct Matcher {
  std::shared_ptr<const icu::RegexPattern> pattern;
  std::unique_ptr<icu::RegexMatcher> matcher;
  explicit operator bool() const { return matcher != nullptr; }
  icu::RegexMatcher* operator->() const { return matcher.get(); }
};

// Compiling a case-insensitive pattern closes its character classes over
// case, which takes milliseconds; the charset step runs the same pattern on
// every answer, so each thread keeps the last pattern it compiled.
Matcher Compile(const Text& pattern, uint32_t flags) {
  struct Compiled {
    Text source;
    uint32_t flags = 0;
    std::shared_ptr<const icu::RegexPattern> pattern;
  };
  thread_local Compiled last;
  if (!last.pattern || last.source != pattern || last.flags != flags) {
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(TextToUnicode(pattern), flags, status));
    if (U_FAILURE(status) || !compiled) return {};
    last = {pattern, flags, std::move(compiled)};
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(last.pattern->matcher(status));
  if (U_FAILURE(status)) return {};
  return {last.pattern, std::move(matcher)};
}

}  // namespace

struct RegexObject::State {
  Text pattern;
  uint32_t flags = 0;
  bool global = true;
  bool ran = false;  // the last search compiled and ran
  icu::UnicodeString subject;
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
    if (span.start >= 0) text = UnicodeToText(subject.tempSubStringBetween(span.start, span.end));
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
  s.subject = TextToUnicode(subject);
  s.subjectText = UnicodeToText(s.subject);
  s.matches.clear();

  Matcher matcher = Compile(s.pattern, s.flags);
  s.ran = static_cast<bool>(matcher);
  if (!s.ran) return false;
  matcher->reset(s.subject);
  UErrorCode status = U_ZERO_ERROR;
  while (matcher->find(status) && U_SUCCESS(status)) {
    Match match;
    match.whole = {matcher->start(status), matcher->end(status)};
    for (int32_t group = 1; group <= matcher->groupCount(); ++group)
      match.groups.push_back({matcher->start(group, status), matcher->end(group, status)});
    s.matches.push_back(std::move(match));
    if (!s.global) break;
  }
  return true;
}

Text RegexObject::GetPattern() const { return state_->pattern; }

Text RegexObject::ReplaceMatches(const Text& replacement) const {
  const State& s = *state_;
  if (!s.ran) return Text();
  Matcher matcher = Compile(s.pattern, s.flags);
  if (!matcher) return Text();
  matcher->reset(s.subject);
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString with = TextToUnicode(replacement);
  icu::UnicodeString result =
      s.global ? matcher->replaceAll(with, status) : matcher->replaceFirst(with, status);
  return U_SUCCESS(status) ? UnicodeToText(result) : Text();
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
