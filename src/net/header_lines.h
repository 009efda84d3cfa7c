#pragma once
// Header blocks line by line, the same way for both transports: the
// request's cut into the lines that go on the wire, an answer's searched by name.

#include <optional>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace velmora {

// Every CR and every LF ends a line, so that no line carries a bare one onto
// the wire and a caller's text cannot start a header of its own; empty lines
// are dropped, since one would end the block. The lines carry no line end.
std::vector<Text> HeaderLines(const Text& block);

// The value of the first line of that name (in any case) in an answer's
// block of CRLF lines, status line first, without the blanks that lead it;
// none when no line has that name.
std::optional<std::string_view> AnswerHeader(std::string_view block, std::string_view name);

}  // namespace velmora
