/*
 * Each call builds one OK-only box with the shared caption. While recording is on, the box is
 * stored in a list instead of shown, and TakeRecorded hands that list over and empties it.
 */
#include "qt/message_box.h"

#include <utility>

#include "app/captions.h"
#include "qt/qstring_text.h"

namespace velmora {
namespace {

bool recording = false;
std::vector<ShownMessage> recorded;

}  // namespace

void QtMessageBox::Show(QWidget* owner, const Text& text, QMessageBox::Icon icon) {
  QMessageBox box(icon, ToQString(captions::MessageCaption()), ToQString(text), QMessageBox::Ok,
                  owner);
  // Without an owner the box still blocks every window of the program.
  box.setWindowModality(Qt::ApplicationModal);
  if (recording) {
    // Read back from the built box, so a test sees the text, caption, icon and modality as Qt
    // holds them.
    recorded.push_back({owner, box.text(), box.windowTitle(), box.icon(), box.windowModality()});
    return;
  }
  box.exec();
}

void QtMessageBox::SetRecording(bool on) { recording = on; }

std::vector<ShownMessage> QtMessageBox::TakeRecorded() { return std::exchange(recorded, {}); }

}  // namespace velmora
