/*
 * ShowMessageBox adds the shared caption and MB_OK, then shows the box with MessageBoxW or, while
 * recording is on, appends it to a list that TakeRecordedMessageBoxes hands over and empties.
 */
#include "win32/message_box.h"

#include <utility>

#include "app/captions.h"
#include "text/wide_text.h"

namespace velmora {
namespace {

bool recording = false;
std::vector<ShownMessageBox> recorded;

}  // namespace

void ShowMessageBox(HWND owner, const Text& text, UINT style) {
  ShownMessageBox box{owner, TextToWide(text), TextToWide(captions::MessageCaption()),
                      MB_OK | style};
  if (recording) {
    recorded.push_back(std::move(box));
    return;
  }
  MessageBoxW(box.owner, box.text.c_str(), box.caption.c_str(), box.style);
}

void SetMessageBoxRecording(bool on) { recording = on; }

std::vector<ShownMessageBox> TakeRecordedMessageBoxes() { return std::exchange(recorded, {}); }

}  // namespace velmora
