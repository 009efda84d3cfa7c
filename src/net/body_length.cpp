#include "net/body_length.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "net/header_lines.h"
#include "net/web_request_input.h"
#include "text/numeric.h"

namespace velmora {

namespace {

struct Count {
  bool valid = false;
  std::optional<std::uint64_t> value;  // none past 2^63 - 1
};

Count ParseCount(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  Decimal decimal = LeadingDecimal(text);
  return {.valid = decimal.digits > 0, .value = decimal.value};
}

// The first Content-Length, none when the answer carries no body whatever
// it states.
std::optional<std::string_view> StatedCount(std::string_view block) {
  std::size_t blank = block.find(' ');
  std::string_view status = blank == std::string_view::npos ? "" : block.substr(blank + 1, 3);
  if (status.starts_with('1') || status == "204" || status == "304") return std::nullopt;
  return AnswerHeader(block, "Content-Length");
}

}  // namespace

BodyLength JudgeBodyLength(const Text& headers, std::size_t received, int method) {
  std::string_view block = headers.view();
  std::optional<std::string_view> stated = StatedCount(block);
  if (!stated) return BodyLength::kWhole;
  Count count = ParseCount(*stated);
  if (!count.valid) return BodyLength::kRefused;
  if (method == kHttpHead || AnswerHeader(block, "Transfer-Encoding") || !count.value)
    return BodyLength::kWhole;
  return received < *count.value ? BodyLength::kCutShort : BodyLength::kWhole;
}

std::uint64_t StatedBodyLength(const Text& headers, int method) {
  std::string_view block = headers.view();
  std::optional<std::string_view> stated = StatedCount(block);
  if (!stated || method == kHttpHead || AnswerHeader(block, "Transfer-Encoding")) return 0;
  return ParseCount(*stated).value.value_or(0);
}

}  // namespace velmora
