#pragma once
// From a song identifier or song-page link to the direct audio address, the
// way the window's parse button does it; the window and the command line
// both go through here, so a link resolves to the same address in each.

#include "text/text.h"

namespace velmora {

// The song identifier of an input: what follows the last "play_detail/",
// or the whole input when there is none.
Text SongIdOf(const Text& input);

// The request address for a song identifier, which goes in unencoded.
Text PlayUrlAddress(const Text& serviceHost, const Text& songId);

struct SongResolution {
  Text address;  // empty when the song did not resolve
  Text failure;  // why not (resolution_failure.h); empty on success
};

// Asks the service for input's audio address. The input must not be empty.
SongResolution ResolveSong(const Text& input, const Text& serviceHost);

}  // namespace velmora
