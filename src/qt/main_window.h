#pragma once
// The one main window: eleven controls at fixed places, bound to the
// handlers. Everything runs on the window's thread.

#include <QWidget>

#include "app/app_config.h"
#include "app/media_player.h"
#include "app/window_view.h"
#include "update/update_ui.h"

class QLabel;
class QLineEdit;
class QSlider;
class QTimer;

namespace velmora {

class QtMainWindow : public QWidget, public WindowView, public UpdateUi {
  Q_OBJECT

 public:
  QtMainWindow(AppConfig config, MediaPlayer& player);

  Text InputText() const override;
  Text OutputText() const override;
  void SetOutputText(const Text& text) override;
  void SetOutputPlaceholder(const Text& hint) override;
  int SliderPosition() const override;
  void SetSliderPosition(int position) override;
  void SetTimeCaption(const Text& caption) override;
  void ShowNotice(const Text& message) override;
  void ShellOpen(const Text& address) override;

  void ShowUpdateNotice(const Text& message) override;
  [[noreturn]] void ExitProgram() override;

 signals:
  // Raised once the window and its controls exist and it has been shown.
  void created();

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void BindEvents();
  void FitFrameToOuterSize();

  AppConfig config_;
  MediaPlayer& player_;
  bool createdRaised_ = false;
  bool painted_ = false;
  QSize fittedFrame_{0, 0};  // the frame the client size was last fitted to
  QLineEdit* input_ = nullptr;
  QLineEdit* output_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace velmora
