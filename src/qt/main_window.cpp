#include "qt/main_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "app/browser_buttons.h"
#include "app/hint_pixels.h"
#include "app/parse_button.h"
#include "app/playback.h"
#include "app/window_layout.h"
#include "qt/message_box.h"
#include "qt/qstring_text.h"
#include "sys/shell_open.h"
#include "sys/wait_abort.h"
#include "update/update_check.h"

namespace velmora {
namespace {

QPixmap HintPixmap() {
  HintPixels hint = HintPicturePixels();
  // A view of the built-in pixels: the pixmap makes its own copy.
  QImage view(hint.rgba.data(), hint.width, hint.height, QImage::Format_RGBA8888);
  return QPixmap::fromImage(view);
}

// The widget for one control of the layout, with its object name, place and
// caption.
QWidget* NewControl(QWidget* parent, const ControlLayout& layout) {
  const QString caption = QString::fromUtf8(layout.caption.data(), std::ssize(layout.caption));
  QWidget* control = nullptr;
  switch (layout.kind) {
    case ControlKind::kEditBox:
      control = new QLineEdit(parent);
      break;
    case ControlKind::kButton: {
      auto* button = new QPushButton(caption, parent);
      button->setAutoDefault(false);  // Enter has no special meaning
      control = button;
      break;
    }
    case ControlKind::kLabel: {
      auto* label = new QLabel(caption, parent);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      control = label;
      break;
    }
    case ControlKind::kHint: {
      auto* label = new QLabel(caption, parent);
      label->setWordWrap(true);
      // Two lines must fit, which the default font overfills.
      QFont compact = label->font();
      compact.setPixelSize(kSmallFontHeight);
      label->setFont(compact);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      control = label;
      break;
    }
    case ControlKind::kPicture: {
      auto* picture = new QLabel(parent);
      picture->setPixmap(HintPixmap());
      picture->setScaledContents(true);
      control = picture;
      break;
    }
    case ControlKind::kSlider: {
      auto* slider = new QSlider(Qt::Horizontal, parent);
      slider->setRange(1, 100);
      slider->setValue(1);
      slider->setPageStep(5);
      slider->setSingleStep(1);
      slider->setTickPosition(QSlider::TicksBelow);
      slider->setTickInterval(1);
      slider->setFocusPolicy(Qt::ClickFocus);  // Tab passes it by
      control = slider;
      break;
    }
  }
  control->setObjectName(QString::fromUtf8(layout.name));
  if (!layout.accessibleName.empty())
    control->setAccessibleName(
        QString::fromUtf8(layout.accessibleName.data(), std::ssize(layout.accessibleName)));
  const ControlPlace& place = layout.place;
  control->setGeometry(place.left, place.top, place.width, place.height);
  return control;
}

bool TakesTab(ControlKind kind) {
  return kind == ControlKind::kEditBox || kind == ControlKind::kButton;
}

}  // namespace

QtMainWindow::QtMainWindow(AppConfig config, MediaPlayer& player)
    : config_(std::move(config)), player_(player) {
  setWindowTitle(QStringLiteral("Velmora"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kOuterWidth, kOuterHeight);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect whole = screen->geometry();
    move(whole.x() + (whole.width() - kOuterWidth) / 2,
         whole.y() + (whole.height() - kOuterHeight) / 2);
  }
  CreateControls();
  BindEvents();
}

void QtMainWindow::CreateControls() {
  std::array<QWidget*, std::size(kControls)> controls{};
  QWidget* previousTabStop = nullptr;
  for (const ControlLayout& layout : kControls) {
    QWidget* control = NewControl(this, layout);
    controls[layout.id - kInput] = control;
    if (!TakesTab(layout.kind)) continue;
    if (previousTabStop) setTabOrder(previousTabStop, control);
    previousTabStop = control;
  }
  auto control = [&](ControlId id) { return controls[id - kInput]; };
  auto button = [&](ControlId id) { return static_cast<QPushButton*>(control(id)); };
  input_ = static_cast<QLineEdit*>(control(kInput));
  input_->setText(ToQString(DefaultInput(config_.serviceHost)));
  output_ = static_cast<QLineEdit*>(control(kOutput));
  // An answer's address can be of any length, and what is opened or played
  // must be all of it, not Qt's default 32,767 characters.
  output_->setMaxLength(std::numeric_limits<int>::max());
  slider_ = static_cast<QSlider*>(control(kSlider));
  timeLabel_ = static_cast<QLabel*>(control(kTimeLabel));
  slider_->setAccessibleDescription(timeLabel_->text());

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("时钟1"));
  timer_->setInterval(1000);

  connect(button(kParseButton), &QPushButton::clicked, this,
          [this] { ResolveMusicLink(*this, config_.serviceHost); });
  connect(button(kPlayButton), &QPushButton::clicked, this, [this] { PlayOnline(*this, player_); });
  connect(button(kBrowserButton), &QPushButton::clicked, this,
          [this] { OpenAddressInBrowser(*this); });
  connect(button(kHomePageButton), &QPushButton::clicked, this,
          [this] { OpenServiceHomePage(*this, config_.serviceHost); });
}

void QtMainWindow::BindEvents() {
  connect(timer_, &QTimer::timeout, this, [this] { UpdateProgress(*this, player_); });
  timer_->start();

  // Only the user's moves seek: actionTriggered covers drag steps, clicks on
  // the track and keys, sliderReleased the release of the thumb. Positions
  // written by code raise neither.
  connect(slider_, &QSlider::actionTriggered, this, [this](int action) {
    if (action != QAbstractSlider::SliderNoAction) SeekToSlider(*this, player_);
  });
  connect(slider_, &QSlider::sliderReleased, this, [this] { SeekToSlider(*this, player_); });

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  connect(this, &QtMainWindow::created, this, [this] { CheckForUpdate(config_.updateUrl, *this); });
}

void QtMainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  SetWaitsAborted(false);
  if (createdRaised_) return;
  createdRaised_ = true;
  // Queued, so the window is drawn before the update check blocks the thread.
  QTimer::singleShot(0, this, [this] {
    FitFrameToOuterSize();
    if (!painted_) repaint();
    emit created();
  });
}

void QtMainWindow::paintEvent(QPaintEvent* event) {
  painted_ = true;
  QWidget::paintEvent(event);
}

// A reparenting window manager frames the window some time after it is
// shown, and the client then moves into its frame: each move or resize is
// where a new frame shows first.
void QtMainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitFrameToOuterSize();
}

void QtMainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitFrameToOuterSize();
}

// The program ends with its window: a transfer or player wait in progress
// must not hold it up.
void QtMainWindow::closeEvent(QCloseEvent* event) {
  SetWaitsAborted(true);
  QWidget::closeEvent(event);
}

// A window manager's frame makes the outer size: shrink the client area by
// it, never below what the controls need. A frame may have one side only (a
// title bar and no borders).
void QtMainWindow::FitFrameToOuterSize() {
  QSize frame = frameGeometry().size() - geometry().size();
  if (frame == fittedFrame_) return;
  fittedFrame_ = frame;
  setFixedSize(std::max(kMinClientWidth, kOuterWidth - frame.width()),
               std::max(kMinClientHeight, kOuterHeight - frame.height()));
}

Text QtMainWindow::InputText() const { return FromQString(input_->text()); }
// A character code page 936 cannot hold (one the box shows for bytes that
// were no text, say) would come back as "?": what is opened or played would
// not be what the box shows.
Text QtMainWindow::OutputText() const {
  QString shown = output_->text();
  Text text = FromQString(shown);
  return ToQString(text) == shown ? text : Text();
}
void QtMainWindow::SetOutputText(const Text& text) { output_->setText(ToQString(text)); }
void QtMainWindow::SetOutputPlaceholder(const Text& hint) {
  output_->setPlaceholderText(ToQString(hint));
  output_->setAccessibleDescription(output_->placeholderText());
}
int QtMainWindow::SliderPosition() const { return slider_->sliderPosition(); }
void QtMainWindow::SetSliderPosition(int position) { slider_->setValue(position); }
// The same time again changes nothing, and tells a screen reader nothing.
void QtMainWindow::SetTimeCaption(const Text& caption) {
  const QString time = ToQString(caption);
  if (time == timeLabel_->text()) return;
  timeLabel_->setText(time);
  slider_->setAccessibleDescription(time);
}
void QtMainWindow::ShowNotice(const Text& message) {
  QtMessageBox::Show(nullptr, message, QMessageBox::NoIcon);
}
void QtMainWindow::ShellOpen(const Text& address) { velmora::ShellOpen(address); }

void QtMainWindow::ShowUpdateNotice(const Text& message) {
  QtMessageBox::Show(this, message, QMessageBox::Information);
}

// std::exit skips the destructors of main's locals: the player is closed
// here, so no pipeline plays on while the process ends. The registered exit
// clean-up runs.
void QtMainWindow::ExitProgram() {
  player_.MediaClose();
  std::exit(0);
}

}  // namespace velmora
