#include "net/resume_decision.h"

#include "text/ascii_case.h"
#include "text/numeric.h"

namespace velmora {

namespace {

// The decimal number at text[at], at most 18 digits so that it fits; -1
// when there is none.
std::int64_t NumberAt(std::string_view text, std::size_t at) {
  Decimal decimal = LeadingDecimal(text.substr(at, 18));
  return decimal.digits == 0 ? -1 : static_cast<std::int64_t>(*decimal.value);
}

// The first and total byte numbers of "bytes a-b/total" or "bytes */total";
// -1 for what is missing or not a number.
struct ContentRange {
  std::int64_t first = -1;
  std::int64_t total = -1;
};

ContentRange ParseContentRange(std::string_view value) {
  ContentRange range;
  if (!StartsWithIgnoringCase(value, "bytes ")) return range;
  range.first = NumberAt(value, 6);
  if (std::size_t slash = value.find('/'); slash != std::string_view::npos)
    range.total = NumberAt(value, slash + 1);
  return range;
}

}  // namespace

ResumeDecision DecideResume(int status, std::string_view contentRange, std::int64_t contentLength,
                            std::int64_t kept) {
  ContentRange range = ParseContentRange(contentRange);
  ResumeDecision decision;
  if (status == 206 && range.first == kept && (range.total < 0 || range.total > kept)) {
    decision.action = ResumeDecision::Action::kAppend;
    decision.expectedSize = range.total;
  } else if (status == 200) {  // the whole file: an earlier part is worth nothing
    decision.action = ResumeDecision::Action::kRestart;
    decision.expectedSize = contentLength < 0 ? -1 : contentLength;
  } else if (status == 416 && kept > 0 && range.total == kept) {
    decision.action = ResumeDecision::Action::kAlreadyComplete;
    decision.expectedSize = kept;
  } else {
    decision.failure = status == 206 ? "the server resumed at the wrong place"
                                     : "the server answered " + std::to_string(status);
  }
  return decision;
}

bool DownloadComplete(const ResumeDecision& decision, std::int64_t size) {
  return decision.expectedSize < 0 || size == decision.expectedSize;
}

}  // namespace velmora
