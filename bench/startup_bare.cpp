// The baseline: a bare Qt window that shows what Velmora's window shows at
// start (the same widgets at the same places, with the same captions, fonts
// and input text, and a picture of the hint's size), built from Qt alone.

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <iterator>

#include "app/window_layout.h"

using namespace velmora;

QWidget* NewControl(QWidget* parent, const ControlLayout& layout) {
  const QString caption = QString::fromUtf8(layout.caption.data(), std::ssize(layout.caption));
  switch (layout.kind) {
    case ControlKind::kEditBox:
      return new QLineEdit(parent);
    case ControlKind::kButton:
      return new QPushButton(caption, parent);
    case ControlKind::kLabel:
      return new QLabel(caption, parent);
    case ControlKind::kHint: {
      auto* label = new QLabel(caption, parent);
      label->setWordWrap(true);
      QFont small = label->font();
      small.setPixelSize(kSmallFontHeight);
      label->setFont(small);
      return label;
    }
    case ControlKind::kPicture: {
      auto* picture = new QLabel(parent);
      QImage image(418, 84, QImage::Format_RGBA8888);
      image.fill(Qt::white);
      picture->setPixmap(QPixmap::fromImage(image));
      picture->setScaledContents(true);
      return picture;
    }
    case ControlKind::kSlider: {
      auto* slider = new QSlider(Qt::Horizontal, parent);
      slider->setRange(1, 100);
      slider->setTickPosition(QSlider::TicksBelow);
      slider->setTickInterval(1);
      return slider;
    }
  }
  return nullptr;
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(kOuterWidth, kOuterHeight);
  for (const ControlLayout& layout : kControls) {
    QWidget* control = NewControl(&window, layout);
    const ControlPlace& place = layout.place;
    control->setGeometry(place.left, place.top, place.width, place.height);
  }
  // What the input box shows for the service www.kuwo.cn.
  window.findChild<QLineEdit*>()->setText(QStringLiteral("https://www.kuwo.cn/play_detail/215257"));
  QTimer timer;
  timer.start(1000);
  window.show();
  QApplication::processEvents();
  return 0;
}
