#include "text/com_dispatch.h"
#include "text/com_ownership.h"
#include "text/regex_object.h"
#include "text/search.h"
#include "text/text_ops.h"
#include "text/wide_text.h"

namespace velmora {

// A copy shares the engine and the matches, and joins COM once more.
struct RegexObject::State {
  // The match at a 1-based index, or an empty object.
  Dispatch Match(int matchIndex) const {
    return Dispatch(matches.Get(L"Item", {Variant(static_cast<long>(matchIndex) - 1)}));
  }

  // FirstIndex counts UTF-16 units, never more than the bytes of code page
  // 936 before the match, so a search for the text from that byte starts at
  // or before the match and finds it at its own place.
  int Position(const Text& text, const Dispatch& match) const {
    long firstIndex = match.Get(L"FirstIndex").Number();
    int found = FindText(WideToText(subject.Text()), text, static_cast<int>(firstIndex));
    return found == -1 ? -2 : found - 1;
  }

  ComApartment com;  // first in, last out: COM outlives the references below
  Dispatch engine;
  Dispatch matches;
  Variant subject;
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
  s.engine.Reset();
  s.matches.Reset();
  s.engine = Dispatch::Create(L"VBScript.RegExp");
  // A property the engine lacks ("Singleline": VBScript's "." never matches
  // a line break anyway) is left unset.
  s.engine.Put(L"IgnoreCase", Variant(!caseSensitive));
  s.engine.Put(L"Multiline", Variant(multiline));
  s.engine.Put(L"Singleline", Variant(true));
  s.engine.Put(L"Global", Variant(global));
  Text expanded = expandQuoteToken ? ReplaceAll(pattern, QuoteToken(), Text("\"")) : pattern;
  s.engine.Put(L"Pattern", Variant(TextToWide(expanded)));
  s.subject = Variant(TextToWide(subject));
  s.matches = Dispatch(s.engine.Get(L"Execute", {s.subject}));
  return static_cast<bool>(s.matches);
}

Text RegexObject::GetPattern() const { return WideToText(state_->engine.Get(L"Pattern").Text()); }

Text RegexObject::ReplaceMatches(const Text& replacement) const {
  const State& s = *state_;
  return WideToText(s.engine.Get(L"Replace", {s.subject, Variant(TextToWide(replacement))}).Text());
}

int RegexObject::MatchCount() const { return state_->matches.Get(L"Count").Number(); }

Text RegexObject::MatchText(int matchIndex, int* position) const {
  Dispatch match = state_->Match(matchIndex);
  if (!match) return Text();
  Text text = WideToText(match.Get(L"Value").Text());
  if (position) *position = state_->Position(text, match);
  return text;
}

Text RegexObject::SubMatchText(int matchIndex, int subMatchIndex, int* position) const {
  Dispatch match = state_->Match(matchIndex);
  Dispatch groups(match.Get(L"SubMatches"));
  Variant group = groups.Get(L"Item", {Variant(static_cast<long>(subMatchIndex) - 1)});
  if (!groups || subMatchIndex < 1 || subMatchIndex > groups.Get(L"Count").Number()) return Text();
  Text text = WideToText(group.Text());  // a group that took no part is empty
  if (position) *position = state_->Position(text, match);
  return text;
}

int RegexObject::SubMatchCount() const {
  Dispatch groups(state_->Match(1).Get(L"SubMatches"));
  return groups.Get(L"Count").Number();
}

}  // namespace velmora
