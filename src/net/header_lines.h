#pragma once
// The request header block cut into the lines that go on the wire, the same
// way for both transports.

#include <vector>

#include "text/text.h"

namespace velmora {

// Every CR and every LF ends a line, so that no line carries a bare one onto
// the wire and a caller's text cannot start a header of its own; empty lines
// are dropped, since one would end the block. The lines carry no line end.
std::vector<Text> HeaderLines(const Text& block);

}  // namespace velmora
