#pragma once
// The main window as a screen reader and a keyboard user meet it, whatever
// toolkit draws it: one implementation per toolkit room
// (tests/qt/accessibility_driver.cpp, tests/win32/accessibility_driver.cpp),
// each reading the window that its room's window driver (window_driver.h)
// opens and drives.
// Texts are UTF-8. Everything runs on the window's thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/window_layout.h"
#include "expected_accessibility.h"

namespace velmora::test {

// What a change a screen reader is told of changed; a change of an edit
// box's text is one of its value.
enum class Announced { kName, kDescription, kValue };

// What the toolkit's accessibility interface gives for one control.
struct AccessibleReading {
  std::optional<AccessibleRole> role;  // none: a role outside the table's
  std::string name;
  std::string description;
  std::optional<std::string> value;  // none: the control reports no value
};

class AccessibilityDriver {
 public:
  virtual ~AccessibilityDriver() = default;

  // Opens and shows the window for serviceHost, its update page a closed
  // port, and makes it active; false when it did not come up.
  virtual bool Open(const std::string& serviceHost) = 0;
  // Runs the window's events until pred holds or ms pass; false when time
  // ran out.
  virtual bool PumpUntil(const std::function<bool()>& pred, int ms) = 0;

  // none: the control has no accessible object.
  virtual std::optional<AccessibleReading> Read(ControlId control) = 0;
  // What the control shows, read from the control itself.
  virtual std::string ShownText(ControlId control) = 0;
  // The grey hint the empty output box shows.
  virtual std::string OutputHint() = 0;
  // The changes of what announced for control since Open.
  virtual int Announcements(ControlId control, Announced what) = 0;

  // Returns once the button's handler has.
  virtual void Click(ControlId button) = 0;
  // Gives control the focus and returns once it has it.
  virtual bool Focus(ControlId control) = 0;
  // Presses and releases Tab, or Space, at the focused control, as the
  // keyboard does; returns once the window has handled both.
  virtual void PressTab() = 0;
  virtual void PressSpace() = 0;
  // none: no control of the window has the focus.
  virtual std::optional<ControlId> Focused() = 0;
  // How control looks now, as far as focus shows: two looks compare equal
  // when nothing tells them apart.
  virtual std::string FocusLook(ControlId control) = 0;
  // Notices (message boxes) shown since Open or the last call.
  virtual int NoticesShown() = 0;
};

std::unique_ptr<AccessibilityDriver> MakeAccessibilityDriver();

}  // namespace velmora::test
