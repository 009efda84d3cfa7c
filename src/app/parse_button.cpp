#include "app/parse_button.h"

#include "app/captions.h"
#include "resolve/song_resolution.h"

namespace velmora {

void ResolveMusicLink(WindowView& view, const Text& serviceHost) {
  Text input = view.InputText();
  if (input.empty()) {
    view.ShowNotice(captions::EmptyInputMessage());
    return;
  }
  SongResolution resolution = ResolveSong(input, serviceHost);
  view.SetOutputText(resolution.address);
  // The box holds only an address; why there is none shows as its hint.
  view.SetOutputPlaceholder(resolution.failure);
}

}  // namespace velmora
