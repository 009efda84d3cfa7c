#pragma once
// A control's accessible object as Windows' own proxy makes it, with its
// role and the texts the proxy cannot know given by the window instead.
// Screen readers ask a control for that object with WM_GETOBJECT.

#include <windows.h>

#include <optional>
#include <string>

namespace velmora {

enum class AccessibleText { kName, kDescription, kValue };

struct AccessibleAnswers {
  long role;  // a ROLE_SYSTEM_ value
  // The text of one property of control, or nothing where Windows' own is
  // right. Called on the control's thread, while the control exists.
  std::optional<std::wstring> (*text)(HWND control, AccessibleText which);
};

// From now on control's client object answers with answers. The control's
// user data (GWLP_USERDATA) is taken for that. The thread must be in a COM
// apartment for as long as the control lives: the object is marshalled to
// whoever asks.
void AnswerAccessibleObject(HWND control, AccessibleAnswers answers);

}  // namespace velmora
