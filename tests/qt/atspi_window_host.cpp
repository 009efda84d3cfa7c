// The window that the AT-SPI test reads as a screen reader does: the real Qt
// window, its service a loopback stand-in that refuses every song. Before
// the window shows, prints the table of expected names as one line of JSON;
// after each click of "解析", once its handler has run, the output box's
// hint as another.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <iostream>
#include <nlohmann/json.hpp>

#include "../app/expected_accessibility.h"
#include "../app/recording_player.h"
#include "loopback_server.h"
#include "qt/main_window.h"
#include "qt/message_box.h"
#include "sys/event_loop.h"

namespace velmora::test {
namespace {

const char* RoleName(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kEditableText:
      return "editable text";
    case AccessibleRole::kPushButton:
      return "push button";
    case AccessibleRole::kStaticText:
      return "static text";
    case AccessibleRole::kGraphic:
      return "graphic";
    case AccessibleRole::kSlider:
      return "slider";
  }
  return "";
}

nlohmann::json Utf8OrNull(const char8_t* text) {
  return text ? nlohmann::json(reinterpret_cast<const char*>(text)) : nlohmann::json();
}

// The table as the window on serviceHost should show it: the table's is
// opened for www.kuwo.cn, which the input box's first text names.
nlohmann::json ExpectedTable(const Text& serviceHost) {
  nlohmann::json table = nlohmann::json::array();
  for (const ExpectedAccessible& expected : kExpectedAccessibles) {
    nlohmann::json row = {{"object", LayoutOf(expected.id).name},
                          {"role", RoleName(expected.role)},
                          {"name", Utf8OrNull(expected.name)},
                          {"description", Utf8OrNull(expected.description)},
                          {"value", Utf8OrNull(expected.value)}};
    if (expected.id == kInput) {
      std::string value = row["value"];
      const std::string tableHost = "www.kuwo.cn";
      row["value"] = value.replace(value.find(tableHost), tableHost.size(), serviceHost.bytes());
    }
    table.push_back(row);
  }
  return table;
}

}  // namespace
}  // namespace velmora::test

int main(int argc, char** argv) {
  using namespace velmora;
  QApplication app(argc, argv);
  InstallEventLoop(PlatformEventLoop());
  QtMessageBox::SetRecording(true);
  test::LoopbackServer service(test::LoopbackServer::Reply(R"({"code":-1,"msg":"歌曲不存在"})"));
  const Text host(service.Host());
  const Text closedUpdatePage(test::RefusedUrl("/v"));
  test::RecordingPlayer player;
  QtMainWindow window(AppConfig{host, closedUpdatePage}, player);

  std::cout << nlohmann::json{{"table", test::ExpectedTable(host)}}.dump() << std::endl;
  auto* parse = window.findChild<QPushButton*>(QString::fromUtf8(LayoutOf(kParseButton).name));
  auto* output = window.findChild<QLineEdit*>(QString::fromUtf8(LayoutOf(kOutput).name));
  // Connected after the window's own handler, so it runs after it.
  QObject::connect(parse, &QPushButton::clicked, [output] {
    std::cout << nlohmann::json{{"hint", output->placeholderText().toStdString()}}.dump()
              << std::endl;
  });
  window.show();
  return app.exec();
}
