// The accessibility tests' driver for the Qt window: controls are read
// through QAccessible, as Qt's AT-SPI bridge reads them, and the events the
// bridge would pass on are counted. Qt raises them only while accessibility
// is active, which a screen reader makes it; here the driver does.

#include "../app/accessibility_driver.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <map>

#include "../app/recording_player.h"
#include "../app/window_driver.h"
#include "event_wait.h"
#include "loopback_server.h"
#include "qt/main_window.h"

namespace velmora::test {
namespace {

// Holds one count per widget and kind of announcement. It is a function-local static so the
// plain-function update handler and the driver share it. Keys are widget addresses, which is why
// the driver clears the map whenever a window opens or goes away.
std::map<std::pair<QObject*, Announced>, int>& AnnouncementsByObject() {
  static std::map<std::pair<QObject*, Announced>, int> announcements;
  return announcements;
}

// Installed as Qt's accessibility update handler, so it sees every event Qt raises while
// accessibility is active. Text inserted, removed or updated counts as a value change, the way a
// screen reader hears an edit box. Other event types are ignored.
void CountAnnouncement(QAccessibleEvent* event) {
  std::optional<Announced> what;
  switch (event->type()) {
    case QAccessible::NameChanged:
      what = Announced::kName;
      break;
    case QAccessible::DescriptionChanged:
      what = Announced::kDescription;
      break;
    case QAccessible::ValueChanged:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
      what = Announced::kValue;
      break;
    default:
      break;
  }
  // operator[] starts an unseen pair at zero, so the first event of a kind counts 1.
  if (what) ++AnnouncementsByObject()[{event->object(), *what}];
}

// Only these five roles are mapped. Any other role gives nullopt, which a reading shows as having
// no role.
std::optional<AccessibleRole> RoleOf(QAccessible::Role role) {
  switch (role) {
    case QAccessible::EditableText:
      return AccessibleRole::kEditableText;
    case QAccessible::PushButton:
      return AccessibleRole::kPushButton;
    case QAccessible::StaticText:
      return AccessibleRole::kStaticText;
    case QAccessible::Graphic:
      return AccessibleRole::kGraphic;
    case QAccessible::Slider:
      return AccessibleRole::kSlider;
    default:
      return std::nullopt;
  }
}

// The window itself is the window tests' (window_driver.h); this driver
// reads it as a screen reader does.
class QtAccessibilityDriver : public AccessibilityDriver {
 public:
  // Qt raises accessibility events only while active. Accessibility is switched on before the
  // handler goes in, so nothing the window sends is missed.
  QtAccessibilityDriver() {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QAccessible::installUpdateHandler(&CountAnnouncement);
  }
  // The window goes first, while the handler is still installed. The map is cleared last, so
  // addresses of destroyed widgets cannot be matched by a later driver's widgets.
  ~QtAccessibilityDriver() override {
    window_.reset();
    QAccessible::installUpdateHandler(nullptr);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    AnnouncementsByObject().clear();
  }
  QtAccessibilityDriver(const QtAccessibilityDriver&) = delete;
  QtAccessibilityDriver& operator=(const QtAccessibilityDriver&) = delete;

  // Counts are cleared after the window has shown, so events from start-up are not counted. The
  // result is whether the window became active within WaitUntil's default 5000 ms.
  bool Open(const std::string& serviceHost) override {
    window_->Start({Text(serviceHost), Text(RefusedUrl("/v"))});
    if (!window_->WaitUntilShown()) return false;
    QApplication::setActiveWindow(Window());
    AnnouncementsByObject().clear();
    return WaitUntil([&] { return QApplication::activeWindow() == Window(); });
  }
  bool PumpUntil(const std::function<bool()>& pred, int ms) override {
    return window_->PumpUntil(pred, ms);
  }

  // Controls with a value interface (the slider) report its current value. Editable text reports
  // its text. Every other role keeps value as nullopt.
  std::optional<AccessibleReading> Read(ControlId control) override {
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(Find(control));
    if (!object) return std::nullopt;
    AccessibleReading reading{RoleOf(object->role()), object->text(QAccessible::Name).toStdString(),
                              object->text(QAccessible::Description).toStdString(), std::nullopt};
    if (QAccessibleValueInterface* value = object->valueInterface())
      reading.value = value->currentValue().toString().toStdString();
    else if (object->role() == QAccessible::EditableText)
      reading.value = object->text(QAccessible::Value).toStdString();
    return reading;
  }
  std::string ShownText(ControlId control) override { return window_->Text(control); }
  std::string OutputHint() override { return window_->Hint(kOutput); }
  // A control that never announced returns 0; the lookup inserts that zero.
  int Announcements(ControlId control, Announced what) override {
    return AnnouncementsByObject()[{Find(control), what}];
  }

  void Click(ControlId button) override { window_->Click(button); }
  bool Focus(ControlId control) override {
    window_->Focus(control);
    // The focus change is checked on the widget itself, within the default 5000 ms.
    return WaitUntil([&] { return Find(control)->hasFocus(); });
  }
  void PressTab() override { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
  void PressSpace() override { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }
  std::optional<ControlId> Focused() override {
    // The window driver reports no focus as 0, which becomes nullopt here.
    if (int focused = window_->Focused()) return static_cast<ControlId>(focused);
    return std::nullopt;
  }
  // Returns the raw bytes of the control's grabbed pixels, so two looks compare equal only when
  // every pixel matches.
  std::string FocusLook(ControlId control) override {
    QImage look = Find(control)->grab().toImage();
    return std::string(reinterpret_cast<const char*>(look.constBits()), look.sizeInBytes());
  }
  int NoticesShown() override { return static_cast<int>(window_->TakeNotices().size()); }

 private:
  // The view is assumed to be a QtMainWindow; dynamic_cast on a reference throws otherwise.
  QWidget* Window() { return &dynamic_cast<QtMainWindow&>(window_->View()); }
  QWidget* Find(ControlId control) {
    return Window()->findChild<QWidget*>(QString::fromUtf8(LayoutOf(control).name));
  }

  // player_ is declared before window_ so it exists when MakeWindowDriver receives it and outlives
  // the window on destruction.
  RecordingPlayer player_;
  std::unique_ptr<WindowDriver> window_ = MakeWindowDriver(player_);
};

}  // namespace

std::unique_ptr<AccessibilityDriver> MakeAccessibilityDriver() {
  return std::make_unique<QtAccessibilityDriver>();
}

}  // namespace velmora::test
