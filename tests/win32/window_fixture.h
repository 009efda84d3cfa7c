#pragma once
// What every Win32 window test starts from: the program's event loop
// installed, message boxes recorded instead of shown, and windows opened as
// the program opens them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../app/recording_player.h"
#include "loopback_server.h"
#include "sys/event_loop.h"
#include "win32/main_window.h"
#include "win32/message_box.h"
#include "window_pump.h"

namespace velmora::test {

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEventLoop(PlatformEventLoop());  // as the program's main does
    SetMessageBoxRecording(true);
    TakeRecordedMessageBoxes();
  }

  // A shown, active window on serviceHost whose update page is a closed
  // loopback port: the check fails fast.
  std::unique_ptr<Win32MainWindow> Open(const Text& serviceHost = Text("www.kuwo.cn")) {
    auto window =
        std::make_unique<Win32MainWindow>(AppConfig{serviceHost, Text(RefusedUrl("/v"))}, player_);
    EXPECT_TRUE(window->Create());
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == window->handle(); }));
    return window;
  }
  std::unique_ptr<Win32MainWindow> Open(const LoopbackServer& service) {
    return Open(Text(service.Host()));
  }

  RecordingPlayer player_;
};

}  // namespace velmora::test
