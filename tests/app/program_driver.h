#pragma once
// The test build of the real program (its service and update page on
// loopback ports), on the test run's X server, driven by xdotool as a user
// drives it: one implementation in each toolkit's test room
// (qt/program_driver.cpp, win32/program_driver.cpp). Titles are UTF-8.

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmora::test {

inline constexpr int kServicePort = 39517;     // the test build's music service
inline constexpr int kUpdatePagePort = 39518;  // the test build's update page

// An update page whose file description publishes version.
inline std::string UpdatePage(const std::string& version) {
  return "<tr><td><span>\xE6\x96\x87\xE4\xBB\xB6\xE6\x8F\x8F\xE8\xBF\xB0\xEF\xBC\x9A</span><br>\n" +
         version + "%7Chttp://127.0.0.1/download%7Cnote...</td>\n";
}

class ProgramDriver {
 public:
  virtual ~ProgramDriver() = default;

  // For a test's SetUp: skips or fails the test when nothing can be driven
  // here.
  virtual void RequireDisplay() = 0;
  // Starts the program, with PATH starting at the recording opener.
  virtual bool Start() = 0;
  // Ends the program if it still runs.
  virtual void Stop() = 0;
  virtual bool Running() = 0;
  // Waits up to ms for the program to end by itself, with exit code 0.
  virtual ::testing::AssertionResult EndsWithExitCode0(int ms) = 0;
  // How long Esc may take to end the program: generous against the goal of
  // a second, well below any time-out of its waits.
  virtual int EscapeBoundMs() const = 0;

  // The X window with exactly this title, waiting up to 15 s; empty when
  // none appeared.
  virtual std::string WaitForWindow(const std::string& title) = 0;
  // keys: xdotool key names separated by blanks, pressed in turn.
  virtual bool PressKeysIn(const std::string& window, const std::string& keys) = 0;
  // Whether a window titled 信息： (a notice of the program's) is showing.
  virtual bool NoticeShowing() = 0;
  // Waits up to 5 s for the output box to show text (UTF-8), while the focus
  // is on 解析 (the control before it), and leaves the focus there. Win32
  // controls answer another process's WM_GETTEXT; Qt's widgets are read
  // through the clipboard, with the keyboard.
  virtual bool OutputBoxShows(const std::string& text) = 0;
};

std::unique_ptr<ProgramDriver> MakeProgramDriver();

// A test of the program: it does not run where nothing can be driven, and
// the program ends with it.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { program_->RequireDisplay(); }
  void TearDown() override { program_->Stop(); }

  std::unique_ptr<ProgramDriver> program_ = MakeProgramDriver();
};

}  // namespace velmora::test
