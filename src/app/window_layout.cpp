/*
 * Builds the input box's first text: a sample song page on serviceHost.
 */
#include "app/window_layout.h"

namespace velmora {

Text DefaultInput(const Text& serviceHost) {
  return Text("https://") + serviceHost + Text("/play_detail/215257");
}

}  // namespace velmora
