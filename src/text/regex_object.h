#pragma once
// RegexObject: regular-expression searches over Text, with the results of
// the last search kept for reading. The engine is the platform's: ICU on
// Linux, the "VBScript.RegExp" automation object on Windows (the object
// initialises COM for its thread while it lives).
//
// Indexes taken are 1-based. Character indexes count UTF-16 units. "." never
// matches a line break. Every read before a search, or after a search whose
// pattern was rejected, gives the empty text or 0. A copy holds the same
// results as the original and is independent of it.

#include <memory>

#include "text/text.h"

namespace velmora {

class RegexObject {
 public:
  RegexObject();
  ~RegexObject();
  RegexObject(const RegexObject& other);
  RegexObject& operator=(const RegexObject& other);

  // True when the pattern could be run, whether or not it matched. global
  // false keeps the first match only. expandQuoteToken turns each "#引号" of
  // the pattern into a double quote first.
  bool Search(const Text& pattern, const Text& subject, bool caseSensitive = false,
              bool multiline = true, bool global = true, bool expandQuoteToken = false);

  // The pattern of the last search, after any quote-token expansion.
  Text GetPattern() const;

  // The subject of the last search with its matches (or its first one, when
  // not global) replaced; "$1" in the replacement stands for group 1.
  Text ReplaceMatches(const Text& replacement = Text()) const;

  int MatchCount() const;

  // The text of a match. position, when given and the match exists, gets
  // its 0-based byte offset in the subject, or -2 when it cannot be placed.
  Text MatchText(int matchIndex, int* position = nullptr) const;
  Text SubMatchText(int matchIndex, int subMatchIndex, int* position = nullptr) const;

  // Capture groups of the first match; 0 when nothing matched.
  int SubMatchCount() const;

 private:
  struct State;  // the platform's engine and the last search's results
  std::unique_ptr<State> state_;
};

}  // namespace velmora
