#include "app/browser_buttons.h"

#include "app/captions.h"
#include "sys/web_address.h"

namespace velmora {

void OpenAddressInBrowser(WindowView& view) {
  // The box can hold whatever the service answered, or what the user typed.
  Text address = view.OutputText();
  if (IsWebAddress(address)) {
    view.ShellOpen(address);
  } else {
    view.ShowNotice(captions::NoWebAddressMessage());
  }
}

void OpenServiceHomePage(WindowView& view, const Text& serviceHost) {
  view.ShellOpen(Text("https://") + serviceHost);
}

}  // namespace velmora
