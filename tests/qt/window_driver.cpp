// The wait tests' driver for the Qt window: posted actions are queued
// calls, or from other threads picked up by a timer, paints and closes are
// seen by an event filter, ticks by a slot connected after the window's own.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <mutex>
#include <vector>

#include "qt/main_window.h"
#include "qt/message_box.h"
#include "qt_wait.h"
#include "sys/event_loop.h"
#include "../app/window_driver.h"

namespace velmora::test {
namespace {

class QtWindowDriver : public QObject, public WindowDriver {
 public:
  explicit QtWindowDriver(MediaPlayer& player) : player_(player) {
    InstallEventLoop(PlatformEventLoop());  // as the program's main does
    QtMessageBox::SetRecording(true);
    connect(&postedElsewhere_, &QTimer::timeout, this, [this] { RunPostedElsewhere(); });
    postedElsewhere_.start(10);
  }

  void Start(const AppConfig& config) override {
    window_ = std::make_unique<QtMainWindow>(config, player_);
    window_->installEventFilter(this);
    connect(window_->findChild<QTimer*>(QStringLiteral("时钟1")), &QTimer::timeout, this,
            [this] { Ticked(); });
    connect(window_.get(), &QtMainWindow::created, this, [this] { CreatedHandled(); });
    window_->show();
  }
  bool WaitUntilShown() override { return QTest::qWaitForWindowExposed(window_.get()); }
  bool PumpUntil(const std::function<bool()>& pred, int ms) override { return WaitUntil(pred, ms); }
  bool IsOpen() const override { return window_->isVisible(); }

  std::string Text(ControlId control) const override {
    QWidget* widget = Find(control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
    return {};
  }
  void SetText(ControlId control, const std::string& text) override {
    QWidget* widget = Find(control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText(QString::fromStdString(text));
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(QString::fromStdString(text));
  }
  std::string Hint(ControlId control) const override {
    return Find<QLineEdit>(control)->placeholderText().toStdString();
  }
  void Click(ControlId button) override {
    QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton);
  }
  void Type(const std::string& letters) override {
    for (char letter : letters)
      QCoreApplication::postEvent(
          Find(kInput), new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier,
                                      QString(QChar(letter))));
  }
  void PressEscape() override { QTest::keyClick(window_.get(), Qt::Key_Escape); }
  void Repaint() override { window_->update(); }

  // Another thread queues for the timer: Qt's own cross-thread queueing
  // synchronises through atomics the thread sanitizer cannot see.
  void Post(std::function<void()> action) override {
    if (QThread::currentThread() == thread()) {
      QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
      return;
    }
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(action));
  }

  void OnTextChange(ControlId control, std::function<void(const std::string&)> changed) override {
    connect(Find<QLineEdit>(control), &QLineEdit::textChanged, this,
            [changed = std::move(changed)](const QString& text) { changed(text.toStdString()); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted();
    if (event->type() == QEvent::Close) Closing();
    return false;
  }

 private:
  template <typename T = QWidget>
  T* Find(ControlId control) const {
    return window_->findChild<T*>(QString::fromUtf8(LayoutOf(control).name));
  }
  void RunPostedElsewhere() {
    std::vector<std::function<void()>> actions;
    {
      std::lock_guard lock(mutex_);
      actions.swap(queued_);
    }
    RunAll(actions);
  }

  MediaPlayer& player_;
  std::mutex mutex_;
  std::vector<std::function<void()>> queued_;  // by other threads, under mutex_
  QTimer postedElsewhere_;
  std::unique_ptr<QtMainWindow> window_;  // last, so it goes before what it calls
};

}  // namespace

std::unique_ptr<WindowDriver> MakeWindowDriver(MediaPlayer& player) {
  return std::make_unique<QtWindowDriver>(player);
}

}  // namespace velmora::test
