#pragma once

#include "text/text.h"

namespace velmora {

// What the main window is built with: fixed at compile time in the program,
// loopback addresses in tests.
struct AppConfig {
  Text serviceHost;  // the music service's web host
  Text updateUrl;    // the published-version page
};

}  // namespace velmora
