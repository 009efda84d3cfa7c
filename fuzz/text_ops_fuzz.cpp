// TrimBlanks, SplitText, ReplaceAll and the byte cuts over random texts.
// Cuts of the routines that step by characters fall on character
// boundaries; on ASCII input every result equals a naive one on std::string.

#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "text/text_ops.h"

namespace velmora::fuzz {
namespace {

std::vector<bool> Boundaries(std::string_view t) {
  std::vector<bool> at(t.size() + 1, false);
  for (std::size_t i = 0; i < t.size(); i += CharLength(t, i)) at[i] = true;
  at[t.size()] = true;
  return at;
}

// Whether the bytes end on a whole character: a separator that ends in a
// lone lead byte takes the next byte's place as a character of its own.
bool EndsWhole(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() &&
         !(static_cast<unsigned char>(bytes[i]) >= 0x80 && i + 1 == bytes.size()))
    i += CharLength(bytes, i);
  return i == bytes.size();
}

std::string NaiveTrim(std::string_view t) {
  std::size_t begin = t.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "";
  return std::string(t.substr(begin, t.find_last_not_of(' ') + 1 - begin));
}

std::vector<std::string> NaiveSplit(std::string_view t, std::string_view sep) {
  std::vector<std::string> items;
  if (t.empty()) return items;
  if (sep.empty()) return {std::string(t)};
  std::size_t from = 0;
  for (std::size_t at; (at = t.find(sep, from)) != std::string_view::npos; from = at + sep.size())
    items.emplace_back(t.substr(from, at - from));
  if (from < t.size()) items.emplace_back(t.substr(from));
  return items;
}

std::string NaiveReplace(std::string_view t, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(t);
  std::string out;
  std::size_t done = 0;
  for (std::size_t at; (at = t.find(from, done)) != std::string_view::npos; done = at + from.size())
    out.append(t.substr(done, at - done)).append(to);
  return out.append(t.substr(done));
}

void CheckTrim(const Text& text) {
  std::string_view t = text.view();
  Text trimmed = TrimBlanks(text);
  std::string_view r = trimmed.view();
  FUZZ_CHECK(TrimBlanks(trimmed) == trimmed);
  FUZZ_CHECK(t.find(r) != std::string_view::npos);
  FUZZ_CHECK(!r.starts_with(' ') && !r.starts_with("\xA1\xA1"));
  if (IsAscii(t)) FUZZ_CHECK(trimmed.bytes() == NaiveTrim(t));
}

void CheckSplit(const Text& text, const Text& separator) {
  std::string_view t = text.view(), sep = separator.view();
  TextArray items = SplitText(text, separator);
  // The items and the separators between them give back the text, less an
  // empty piece after a final separator; with a separator of whole
  // characters every item starts on a character boundary.
  std::vector<bool> boundary = Boundaries(t);
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += sep;
    if (EndsWhole(sep)) FUZZ_CHECK(boundary[joined.size()]);
    joined += items[i].view();
  }
  FUZZ_CHECK(joined == t || (!sep.empty() && joined + std::string(sep) == t));
  if (IsAscii(t) && IsAscii(sep)) {
    std::vector<std::string> naive = NaiveSplit(t, sep);
    FUZZ_CHECK(items.size() == naive.size());
    for (std::size_t i = 0; i < items.size(); ++i) FUZZ_CHECK(items[i].bytes() == naive[i]);
  }
}

void CheckReplace(const Text& text, const Text& from, const Text& to) {
  Text replaced = ReplaceAll(text, from, to);
  FUZZ_CHECK(ReplaceAll(text, from, from) == text);
  if (IsAscii(text.view()) && IsAscii(from.view()))
    FUZZ_CHECK(replaced.bytes() == NaiveReplace(text.view(), from.view(), to.view()));
}

void CheckCuts(const Text& text, int n) {
  std::string_view t = text.view();
  std::size_t len = t.size();
  std::size_t keep = n <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), len);
  FUZZ_CHECK(FirstBytes(text, n).view() == t.substr(0, keep));
  FUZZ_CHECK(LastBytes(text, n).view() == t.substr(len - keep));
  std::string_view from =
      n < 1 || static_cast<std::size_t>(n) > len ? std::string_view() : t.substr(n - 1);
  FUZZ_CHECK(BytesFrom(text, n).view() == from);
}

}  // namespace
}  // namespace velmora::fuzz

using namespace velmora;
using namespace velmora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  Text text(input.Field()), separator(input.Field()), to(input.Field());
  int n = input.Number();
  CheckTrim(text);
  CheckSplit(text, separator);
  CheckReplace(text, separator, to);
  CheckCuts(text, n);
  return 0;
}
