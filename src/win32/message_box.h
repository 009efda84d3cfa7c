#pragma once
// The window's message boxes (MessageBoxW), behind one wrapper so that tests
// can answer them: in recording mode a box is noted, never shown.

#include <windows.h>

#include <string>
#include <vector>

#include "text/text.h"

namespace velmora {

struct ShownMessageBox {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT style;
};

// A box with the caption "信息：" and the OK button; style adds the icon and
// the modality.
void ShowMessageBox(HWND owner, const Text& text, UINT style);

void SetMessageBoxRecording(bool recording);
std::vector<ShownMessageBox> TakeRecordedMessageBoxes();

}  // namespace velmora
