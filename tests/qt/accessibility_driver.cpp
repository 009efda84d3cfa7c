// The accessibility tests' driver for the Qt window: controls are read
// through QAccessible, as Qt's AT-SPI bridge reads them, and the events the
// bridge would pass on are counted. Qt raises them only while accessibility
// is active, which a screen reader makes it; here the driver does.

#include "../app/accessibility_driver.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <map>

#include "../app/recording_player.h"
#include "event_wait.h"
#include "loopback_server.h"
#include "qt/main_window.h"
#include "qt/message_box.h"
#include "sys/event_loop.h"

namespace velmora::test {
namespace {

std::map<std::pair<QObject*, Announced>, int>& AnnouncementsByObject() {
  static std::map<std::pair<QObject*, Announced>, int> announcements;
  return announcements;
}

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
  if (what) ++AnnouncementsByObject()[{event->object(), *what}];
}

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

class QtAccessibilityDriver : public AccessibilityDriver {
 public:
  QtAccessibilityDriver() {
    InstallEventLoop(PlatformEventLoop());  // as the program's main does
    QtMessageBox::SetRecording(true);
    QtMessageBox::TakeRecorded();
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QAccessible::installUpdateHandler(&CountAnnouncement);
  }
  ~QtAccessibilityDriver() override {
    window_.reset();
    QAccessible::installUpdateHandler(nullptr);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    AnnouncementsByObject().clear();
  }
  QtAccessibilityDriver(const QtAccessibilityDriver&) = delete;
  QtAccessibilityDriver& operator=(const QtAccessibilityDriver&) = delete;

  bool Open(const std::string& serviceHost) override {
    Text update("http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/v");
    window_ = std::make_unique<QtMainWindow>(AppConfig{Text(serviceHost), update}, player_);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) return false;
    QApplication::setActiveWindow(window_.get());
    AnnouncementsByObject().clear();
    return WaitUntil([&] { return QApplication::activeWindow() == window_.get(); });
  }
  bool PumpUntil(const std::function<bool()>& pred, int ms) override { return WaitUntil(pred, ms); }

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
  std::string ShownText(ControlId control) override {
    QWidget* widget = Find(control);
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    return {};
  }
  std::string OutputHint() override {
    return static_cast<QLineEdit*>(Find(kOutput))->placeholderText().toStdString();
  }
  int Announcements(ControlId control, Announced what) override {
    return AnnouncementsByObject()[{Find(control), what}];
  }

  void Click(ControlId button) override { QTest::mouseClick(Find(button), Qt::LeftButton); }
  bool Focus(ControlId control) override {
    Find(control)->setFocus(Qt::OtherFocusReason);
    return WaitUntil([&] { return Find(control)->hasFocus(); });
  }
  void PressTab() override { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
  void PressSpace() override { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }
  std::optional<ControlId> Focused() override {
    QWidget* focus = QApplication::focusWidget();
    for (const ControlLayout& layout : kControls)
      if (focus == Find(layout.id)) return layout.id;
    return std::nullopt;
  }
  std::string FocusLook(ControlId control) override {
    QImage look = Find(control)->grab().toImage();
    return std::string(reinterpret_cast<const char*>(look.constBits()), look.sizeInBytes());
  }
  int NoticesShown() override { return static_cast<int>(QtMessageBox::TakeRecorded().size()); }

 private:
  QWidget* Find(ControlId control) const {
    return window_->findChild<QWidget*>(QString::fromUtf8(LayoutOf(control).name));
  }

  RecordingPlayer player_;
  std::unique_ptr<QtMainWindow> window_;
};

}  // namespace

std::unique_ptr<AccessibilityDriver> MakeAccessibilityDriver() {
  return std::make_unique<QtAccessibilityDriver>();
}

}  // namespace velmora::test
