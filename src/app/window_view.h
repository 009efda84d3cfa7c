#pragma once
// What the handlers need of the main window. Each toolkit's window
// implements it (QtMainWindow, Win32MainWindow); tests use a plain fake.

#include "text/text.h"

namespace velmora {

class WindowView {
 public:
  virtual ~WindowView() = default;
  virtual Text InputText() const = 0;  // "编辑框1"
  // "编辑框2"; empty when it shows a character code page 936 cannot hold.
  virtual Text OutputText() const = 0;
  virtual void SetOutputText(const Text& text) = 0;
  // The grey hint the empty "编辑框2" shows; never part of its text. A
  // screen reader reads it as the box's description.
  virtual void SetOutputPlaceholder(const Text& hint) = 0;
  virtual int SliderPosition() const = 0;  // "滑块条1", 1 to 100
  // Clamps into 1 to 100 and raises no position-changed event.
  virtual void SetSliderPosition(int position) = 0;
  // "标签2"; a screen reader reads it with the slider, as its description.
  virtual void SetTimeCaption(const Text& caption) = 0;
  // A notice of the handlers: caption "信息：", OK only, task-modal, no icon.
  virtual void ShowNotice(const Text& message) = 0;
  virtual void ShellOpen(const Text& address) = 0;
};

}  // namespace velmora
