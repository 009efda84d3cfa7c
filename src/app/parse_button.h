#pragma once

#include "app/window_view.h"

namespace velmora {

// The parse button: turns the input box's song ID or song-page link into the
// direct audio address in the output box. Any failure leaves the box empty
// and says why in its hint; a success clears the hint.
void ResolveMusicLink(WindowView& view, const Text& serviceHost);

}  // namespace velmora
