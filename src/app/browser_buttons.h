#pragma once

#include "app/window_view.h"

namespace velmora {

// Hands the output box's text to the browser exactly as it stands when it is
// an http:// or https:// address; for anything else, an empty box included,
// shows a short notice and opens nothing.
void OpenAddressInBrowser(WindowView& view);
// Opens "https://" + the service host in the browser.
void OpenServiceHomePage(WindowView& view, const Text& serviceHost);

}  // namespace velmora
