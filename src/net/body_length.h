#pragma once
// What an answer's stated length makes of the body that came, judged the way
// libcurl judges it, so that both transports agree on odd lengths.

#include <cstddef>
#include <cstdint>

#include "text/text.h"

namespace velmora {

enum class BodyLength {
  kWhole,     // as long as stated, or no length stated
  kCutShort,  // shorter than the stated Content-Length
  kRefused,   // a Content-Length that is no count: the answer is no answer
};

// Judges the header block (CRLF lines, status line first) and the received
// body. 1xx, 204 and 304 answers carry no body whatever they state. Otherwise
// the first Content-Length must be a count: blanks and a "+" may lead, digits
// follow, and what comes after them is ignored; a negative or missing number
// refuses the answer. A HEAD answer, a Transfer-Encoding (the transport then
// finds the end) or a count past 2^63 - 1 leaves the length unstated.
BodyLength JudgeBodyLength(const Text& headers, std::size_t received, int method);

// The length the same rules take as stated, 0 when none is (or it is no count).
std::uint64_t StatedBodyLength(const Text& headers, int method);

}  // namespace velmora
