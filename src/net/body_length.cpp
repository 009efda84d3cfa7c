/*
 * Judges a response's body against its stated Content-Length, and reports that stated length. Both
 * functions share StatedCount and ParseCount, so they agree on which answers carry no body and on
 * what counts as a count.
 */
#include "net/body_length.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "net/header_lines.h"
#include "net/web_request_input.h"
#include "text/numeric.h"

namespace velmora {

namespace {

// A stated count, one "+" allowed before its digits; no digits refuse it.
Decimal ParseCount(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  return LeadingDecimal(text);
}

// The first Content-Length, none when the answer carries no body whatever
// it states.
std::optional<std::string_view> StatedCount(std::string_view block) {
  std::size_t blank = block.find(' ');
  // The status is the three characters after the first blank; with no blank it is empty and
  // matches none of the bodiless cases below.
  std::string_view status = blank == std::string_view::npos ? "" : block.substr(blank + 1, 3);
  // For "HTTP/1.1 204 No Content" the status is "204", so any Content-Length is ignored.
  if (status.starts_with('1') || status == "204" || status == "304") return std::nullopt;
  return AnswerHeader(block, "Content-Length");
}

}  // namespace

BodyLength JudgeBodyLength(const Text& headers, std::size_t received, int method) {
  std::string_view block = headers.view();
  std::optional<std::string_view> stated = StatedCount(block);
  if (!stated) return BodyLength::kWhole;
  Decimal count = ParseCount(*stated);
  // No digits at all: the header is no count and the answer is refused.
  if (count.digits == 0) return BodyLength::kRefused;
  // Digits with no value leave the length unstated, like HEAD and Transfer-Encoding.
  if (method == kHttpHead || AnswerHeader(block, "Transfer-Encoding") || !count.value)
    return BodyLength::kWhole;
  // Stated 100 with 60 received gives kCutShort; 120 received gives kWhole, since extra bytes are
  // not judged.
  return received < *count.value ? BodyLength::kCutShort : BodyLength::kWhole;
}

std::uint64_t StatedBodyLength(const Text& headers, int method) {
  std::string_view block = headers.view();
  std::optional<std::string_view> stated = StatedCount(block);
  if (!stated || method == kHttpHead || AnswerHeader(block, "Transfer-Encoding")) return 0;
  // A refused count or one with no value gives 0, the same as no header.
  return ParseCount(*stated).value.value_or(0);
}

}  // namespace velmora
