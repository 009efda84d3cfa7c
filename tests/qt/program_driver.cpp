// The program driver on Linux: the program runs in a QProcess on an Xvfb of
// the test's own, and xdotool reaches it there.

#include "../app/program_driver.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <optional>

#include "xvfb_display.h"

namespace velmora::test {
namespace {

class LinuxProgramDriver : public ProgramDriver {
 public:
  ~LinuxProgramDriver() override { Stop(); }

  void RequireDisplay() override { ASSERT_TRUE(display_.ready()) << "Xvfb did not start"; }

  bool Start() override {
    program_.setProcessEnvironment(Environment());
    // Its diagnostics, a sanitizer's report among them, go to the test's output.
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(VELMORA_LOOPBACK_EXE, QStringList());
    return program_.waitForStarted(10000);
  }
  void Stop() override {
    if (program_.state() == QProcess::NotRunning) return;
    program_.kill();
    program_.waitForFinished(5000);
  }
  bool Running() override { return program_.state() == QProcess::Running; }
  ::testing::AssertionResult EndsWithExitCode0(int ms) override {
    if (!program_.waitForFinished(ms)) return ::testing::AssertionFailure() << "it did not end";
    if (program_.exitStatus() != QProcess::NormalExit || program_.exitCode() != 0)
      return ::testing::AssertionFailure() << "it ended with code " << program_.exitCode();
    return ::testing::AssertionSuccess();
  }
  int EscapeBoundMs() const override { return 4000; }

  std::string WaitForWindow(const std::string& title) override {
    for (int i = 0; i < 150; ++i) {
      std::string id =
          XDoTool({"search", "--onlyvisible", "--name", "^" + QString::fromStdString(title) + "$"})
              .value_or("");
      if (!id.empty()) return id.substr(0, id.find('\n'));
      QThread::msleep(100);
    }
    return {};
  }
  bool PressKeysIn(const std::string& window, const std::string& keys) override {
    return XDoTool({"windowfocus", "--sync", QString::fromStdString(window)}) &&
           XDoTool(QStringList{"key", "--delay", "50"} + QString::fromStdString(keys).split(' '));
  }
  bool NoticeShowing() override {
    return !XDoTool({"search", "--onlyvisible", "--name", QStringLiteral("^信息：$")})
                .value_or("")
                .empty();
  }
  // Qt's widgets answer no other process: the box is read as a user reads
  // it, through the clipboard. Tab from 解析 selects the box's text, Ctrl+C
  // copies it, Shift+Tab goes back, so the focus ends where it was.
  bool OutputBoxShows(const std::string& text) override {
    for (int i = 0; i < 25; ++i) {
      if (!XDoTool({"key", "--delay", "50", "Tab", "ctrl+c", "shift+Tab"})) return false;
      if (XClip() == text) return true;
      QThread::msleep(100);
    }
    return false;
  }

 private:
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(display_.name()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
  }

  // Runs xdotool for at most 10 s: what it printed, or nothing when it failed.
  std::optional<std::string> XDoTool(const QStringList& args) const {
    std::optional<QByteArray> out = Run("xdotool", args);
    if (!out) return std::nullopt;
    return out->trimmed().toStdString();
  }
  // The display's clipboard as its owner gives it; empty when none does.
  std::string XClip() const {
    return Run("xclip", {"-o", "-selection", "clipboard"}).value_or("").toStdString();
  }
  // Runs program for at most 10 s: its output, or nothing when it failed.
  std::optional<QByteArray> Run(const QString& program, const QStringList& args) const {
    QProcess tool;
    tool.setProcessEnvironment(Environment());
    tool.start(program, args);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
      return std::nullopt;
    return tool.readAllStandardOutput();
  }

  XvfbDisplay display_;
  QProcess program_;
};

}  // namespace

std::unique_ptr<ProgramDriver> MakeProgramDriver() {
  return std::make_unique<LinuxProgramDriver>();
}

}  // namespace velmora::test
