// The window tests' driver for the Qt window: posted actions are queued
// calls, or from other threads picked up by a timer, paints and closes are
// seen by an event filter, ticks by a slot connected after the window's own.

#include "../app/window_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <vector>

#include "event_wait.h"
#include "posted_actions.h"
#include "qt/main_window.h"
#include "qt/message_box.h"
#include "sys/event_loop.h"

namespace velmora::test {
namespace {

WindowDriver::Place ToPlace(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The layout's identifier of a control, by its object name; 0 for none.
int IdOf(const QWidget* control) {
  // A null control matches no entry and gives 0. Focused relies on this when no widget has focus,
  // as Children does for unnamed children.
  for (const ControlLayout& layout : kControls)
    if (control && control->objectName() == QString::fromUtf8(layout.name)) return layout.id;
  return 0;
}

// Where the style draws a part of the slider, in the slider's coordinates.
QRect SliderPart(QSlider* slider, QStyle::SubControl part) {
  // The option copies the slider's orientation, range, value and ticks, so the style computes the
  // rectangle where the groove or handle is drawn for the current value.
  QStyleOptionSlider option;
  option.initFrom(slider);
  option.orientation = slider->orientation();
  option.minimum = slider->minimum();
  option.maximum = slider->maximum();
  option.sliderPosition = option.sliderValue = slider->value();
  option.tickPosition = slider->tickPosition();
  option.tickInterval = slider->tickInterval();
  return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
}

// A QObject so that it can filter the window's events, act as the context of its connections and
// receive queued invocations from Post.
class QtWindowDriver : public QObject, public WindowDriver {
 public:
  // Installs the program's event loop and turns recording on. Taking the recorded messages once
  // throws away any left by earlier code, so TakeNotices reports only this driver's window.
  explicit QtWindowDriver(MediaPlayer& player) : player_(player) {
    InstallEventLoop(PlatformEventLoop());  // as the program's main does
    QtMessageBox::SetRecording(true);
    QtMessageBox::TakeRecorded();
  }

  void Start(const AppConfig& config) override {
    // The event filter sees the window's paints and closes. The two connections are made after the
    // window's constructor made its own, and Qt calls slots in connection order, so Ticked runs
    // only after the window has handled each timeout of 时钟1.
    window_ = std::make_unique<OpensRecorded<QtMainWindow>>(config, player_);
    window_->installEventFilter(this);
    connect(window_->findChild<QTimer*>(QStringLiteral("时钟1")), &QTimer::timeout, this,
            [this] { Ticked(); });
    connect(window_.get(), &QtMainWindow::created, this, [this] { CreatedHandled(); });
    window_->show();
  }
  bool WaitUntilShown() override { return QTest::qWaitForWindowExposed(window_.get()); }
  bool PumpUntil(const std::function<bool()>& pred, int ms) override { return WaitUntil(pred, ms); }
  bool IsOpen() const override { return window_->isVisible(); }

  // Tries an edit, then a label, then a button. Any other widget, or a missing one (qobject_cast
  // of null gives null), yields an empty string.
  std::string Text(ControlId control) const override {
    QWidget* widget = Find(control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
    return {};
  }
  // Only edits and labels change; buttons and other controls are left as they are.
  void SetText(ControlId control, const std::string& text) override {
    QWidget* widget = Find(control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText(QString::fromStdString(text));
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(QString::fromStdString(text));
  }
  std::string Hint(ControlId control) const override {
    // Find gives null when the window has no such QLineEdit, so the control must exist and be an
    // edit.
    return Find<QLineEdit>(control)->placeholderText().toStdString();
  }
  void Click(ControlId button) override {
    QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton);
  }
  // Each letter maps to a key by its offset from 'a': 'c' gives Qt::Key_A + 2, which is Qt::Key_C,
  // with text "c". The events are posted, so they reach the input box only once the event loop
  // runs after Type returns.
  void Type(const std::string& letters) override {
    for (char letter : letters)
      QCoreApplication::postEvent(
          Find(kInput), new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier,
                                      QString(QChar(letter))));
  }
  void PressEscape() override { QTest::keyClick(window_.get(), Qt::Key_Escape); }
  void Repaint() override { window_->update(); }

  WindowView& View() override { return *window_; }
  std::vector<velmora::Text> Opened() const override { return window_->opened; }

  // The window counts as resizable exactly when its minimum and maximum sizes differ. The three
  // button flags are read from the window flags as set.
  Frame FrameOf() const override {
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    Qt::WindowFlags flags = window_->windowFlags();
    return {window_->windowTitle().toStdString(),
            ToPlace(window_->frameGeometry()),
            screen.width(),
            screen.height(),
            ToPlace(window_->rect()),
            window_->minimumSize() != window_->maximumSize(),
            (flags & Qt::WindowMinimizeButtonHint) != 0,
            (flags & Qt::WindowMaximizeButtonHint) != 0,
            (flags & Qt::WindowSystemMenuHint) != 0};
  }
  std::vector<int> Children() const override {
    std::vector<int> children;
    // Only direct children count, in the order Qt keeps them; a child without a layout name adds
    // 0.
    for (QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      children.push_back(IdOf(child));
    return children;
  }
  std::string ClassName(ControlId control) const override {
    return Find(control)->metaObject()->className();
  }
  std::string ClassOf(ControlKind kind) const override {
    switch (kind) {
      case ControlKind::kEditBox:
        return "QLineEdit";
      case ControlKind::kButton:
        return "QPushButton";
      case ControlKind::kLabel:
      case ControlKind::kHint:
      case ControlKind::kPicture:
        return "QLabel";
      case ControlKind::kSlider:
        return "QSlider";
    }
    // Reached only for a value outside the enum's listed kinds.
    return "";
  }
  Place PlaceOf(ControlId control) const override { return ToPlace(Find(control)->geometry()); }
  bool TakesTab(ControlId control) const override {
    return (Find(control)->focusPolicy() & Qt::TabFocus) != 0;
  }
  bool IsShown(ControlId control) const override { return Find(control)->isVisible(); }
  Picture PictureOf() const override {
    auto* picture = Find<QLabel>(kPicture);
    return {picture->pixmap().width(), picture->pixmap().height(), picture->hasScaledContents()};
  }
  SliderRange SliderOf() const override {
    auto* slider = Find<QSlider>(kSlider);
    return {slider->minimum(), slider->maximum(), slider->value(), slider->pageStep(),
            slider->singleStep()};
  }

  void Focus(ControlId control) override {
    // The window is made active first, because setFocus moves QApplication::focusWidget only
    // within the active window.
    QApplication::setActiveWindow(window_.get());
    Find(control)->setFocus();
  }
  int Focused() const override { return IdOf(QApplication::focusWidget()); }
  void PressTab() override { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
  void Paste(ControlId edit, const std::string& text) override {
    Find<QLineEdit>(edit)->insert(QString::fromStdString(text));
  }

  void PressSliderKey(SliderKey key) override {
    // Indexed by SliderKey's underlying value, so the enum must list Right, Left, PageUp,
    // PageDown, End and Home in this order.
    static constexpr Qt::Key kKeys[] = {Qt::Key_Right,    Qt::Key_Left, Qt::Key_PageUp,
                                        Qt::Key_PageDown, Qt::Key_End,  Qt::Key_Home};
    QTest::keyClick(Find(kSlider), kKeys[static_cast<int>(key)]);
  }
  // Mouse input goes through the window, as a user's does.
  void ClickSliderTrackEnd() override {
    // The click lands 2 pixels inside the groove's right end, at its vertical centre. It is mapped
    // into window coordinates because it is sent to the QWindow, as real mouse input would be.
    auto* slider = Find<QSlider>(kSlider);
    QRect groove = SliderPart(slider, QStyle::SC_SliderGroove);
    QTest::mouseClick(
        window_->windowHandle(), Qt::LeftButton, {},
        slider->mapTo(window_.get(), QPoint(groove.right() - 2, groove.center().y())));
  }
  void DragSliderThumb(const std::vector<int>& xs) override {
    // Presses at the handle's centre, moves through each x at the handle's height, then releases
    // at the last x. xs must not be empty, since back() is read.
    auto* slider = Find<QSlider>(kSlider);
    QWindow* screen = window_->windowHandle();
    auto at = [&](QPoint p) { return slider->mapTo(window_.get(), p); };
    QPoint handle = SliderPart(slider, QStyle::SC_SliderHandle).center();
    QTest::mousePress(screen, Qt::LeftButton, {}, at(handle));
    for (int x : xs) QTest::mouseMove(screen, at({x, handle.y()}));
    QTest::mouseRelease(screen, Qt::LeftButton, {}, at({xs.back(), handle.y()}));
  }

  std::vector<Notice> TakeNotices() override {
    std::vector<Notice> notices;
    for (const ShownMessage& shown : QtMessageBox::TakeRecorded()) {
      // The default style names the raw icon and modality numbers. Only application-modal boxes
      // with no icon or the Information icon get the names "notice" and "information".
      std::string style =
          "icon " + std::to_string(shown.icon) + ", modality " + std::to_string(shown.modality);
      if (shown.modality == Qt::ApplicationModal && shown.icon == QMessageBox::NoIcon)
        style = "notice";
      if (shown.modality == Qt::ApplicationModal && shown.icon == QMessageBox::Information)
        style = "information";
      notices.push_back(
          {shown.text.toStdString(), shown.caption.toStdString(), shown.owner != nullptr, style});
    }
    return notices;
  }

  // Another thread's actions go through a queue the thread sanitizer sees.
  void Post(std::function<void()> action) override {
    // On the owning thread the action is queued rather than run inline, so it runs later from the
    // event loop. Other threads hand it to postedElsewhere_, whose timer runs it on this thread.
    if (QThread::currentThread() == thread()) {
      QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
      return;
    }
    postedElsewhere_.Post(std::move(action));
  }

  void OnTextChange(ControlId control, std::function<void(const std::string&)> changed) override {
    // The callback is moved into the slot. textChanged also fires for setText, so SetText on this
    // control calls it too, and the connection ends when the driver is destroyed.
    connect(Find<QLineEdit>(control), &QLineEdit::textChanged, this,
            [changed = std::move(changed)](const QString& text) { changed(text.toStdString()); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted();
    if (event->type() == QEvent::Close) Closing();
    // Returning false lets the window still handle every paint and close itself.
    return false;
  }

 private:
  template <typename T = QWidget>
  T* Find(ControlId control) const {
    // Looks up the control by its layout's object name; the result is null when no child of type T
    // has that name.
    return window_->findChild<T*>(QString::fromUtf8(LayoutOf(control).name));
  }
  MediaPlayer& player_;
  PostedActions postedElsewhere_;
  std::unique_ptr<OpensRecorded<QtMainWindow>> window_;  // last, so it goes before what it calls
};

}  // namespace

std::unique_ptr<WindowDriver> MakeWindowDriver(MediaPlayer& player) {
  return std::make_unique<QtWindowDriver>(player);
}

}  // namespace velmora::test
