#pragma once
// What every Qt window test starts from: the program's event loop installed,
// message boxes recorded instead of shown, and windows opened and searched
// as the tests need them.

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "../app/recording_player.h"
#include "loopback_server.h"
#include "qt/main_window.h"
#include "qt/message_box.h"
#include "sys/event_loop.h"

namespace velmora::test {

class QtWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEventLoop(PlatformEventLoop());  // as the program's main does
    QtMessageBox::SetRecording(true);
    QtMessageBox::TakeRecorded();
  }

  // A shown window on serviceHost; its update page is a closed loopback
  // port unless given, so that the check fails fast.
  std::unique_ptr<QtMainWindow> Open(const Text& serviceHost = Text("www.kuwo.cn"),
                                     const std::string& updateUrl = {}) {
    Text update(updateUrl.empty() ? RefusedUrl("/v") : updateUrl);
    auto window = std::make_unique<QtMainWindow>(AppConfig{serviceHost, update}, player_);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
  }
  std::unique_ptr<QtMainWindow> Open(const LoopbackServer& service,
                                     const std::string& updateUrl = {}) {
    return Open(Text(service.Host()), updateUrl);
  }

  // The window's control with this object name; a failure when it has none.
  template <typename T>
  static T* Find(QtMainWindow& window, const char* name) {
    T* control = window.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  RecordingPlayer player_;
};

}  // namespace velmora::test
