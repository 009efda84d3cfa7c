#include "resolve/resolution_failure.h"

#include <gtest/gtest.h>

#include <string>

#include "build_platform.h"
#include "text/charset.h"

namespace velmora {
namespace {

// The hint for a message the service gave in its own words.
Text FromService(const Text& message) { return GbkText(u8"服务返回：") + message; }

// The service's message comes from hostile JSON: only a whole string after
// the right key counts, escapes are undone, and it stays short and on one line.
TEST(ResolutionFailureTest, ServiceMessageIsTakenFromTheJsonSafely) {
  const Text none = NoAddressInAnswer();
  struct Case {
    std::string answer;
    Text hint;
  } cases[] = {
      {R"({"success":false,"message":"busy"})", FromService(Text("busy"))},
      {R"({ "success" : false , "message" : "busy" })", FromService(Text("busy"))},
      {R"({"success":true,"message":"fine"})", none},
      {R"({"success":false})", none},
      {R"({"success":false,"message":42})", none},
      {R"({"success":false,"message":"cut)", none},
      {R"({"success":false,"message":"bad \u12"})", none},
      {R"({"success":false,"message":"a\"b\\c\/d"})", FromService(Text(R"(a"b\c/d)"))},
      {R"({"success":false,"message":"a\\ud83c"})",
       FromService(Text(R"(a\ud83c)"))},  // an escaped backslash
      {R"({"success":false,"message":"two\nlines\tand\u0001"})",
       FromService(Text("two lines and"))},
      {"{\"success\":false,\"message\":\"raw\x01\x1f\"}", FromService(Text("raw"))},
      // A character beyond 16 bits: one "?" per UTF-16 unit on Windows.
      {R"({"success":false,"message":"\ud83c\udfb5 \ud83c"})",
       FromService(Text(kBuiltForWindows ? "?? ?" : "? ?"))},
      {"{\"code\":403,\"msg\":\"\xE7\xA6\x81\xE6\xAD\xA2\"}", FromService(GbkText(u8"禁止"))},
      {R"({"code":"-1","msg":"no"})", FromService(Text("no"))},
      {R"({"code":200,"msg":"success"})", none},
      {R"({"code":"x","msg":"no"})", none},
      {R"({"msg":"\"success\":false, \"message\":\"x\"","code":200})", none},
      {R"({"note":"code","code":501,"msg":"late"})", FromService(Text("late"))},
      {R"({"data":{"success":false},"message":"inner"})", none},  // top-level keys only
      {"{\"code\":403,\"msg\":\"\xB2\xBB\"}", none},              // no UTF-8: no JSON
      {R"({"success":false,"message":"big"})" + std::string(64 * 1024, ' '), none},
      {R"({"code":"403x","msg":"no"})", FromService(Text("no"))},
      {R"({"code":404.5,"msg":"no"})", FromService(Text("no"))},
      {R"({"code":false,"msg":"no"})", none},
      {R"("code":)", none},
      {R"("success")", none},
      {"", none},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolutionFailure(Text(c.answer), std::nullopt), c.hint) << c.answer;

  std::string longMessage(150, 'x');
  Text hint = ResolutionFailure(Text(R"({"success":false,"message":")" + longMessage + "\"}"),
                                std::nullopt);
  EXPECT_EQ(hint, FromService(Text(std::string(100, 'x'))));
  // The engine's failure comes first, whatever the partial answer says.
  EXPECT_EQ(ResolutionFailure(Text(R"({"success":false,"message":"x"})"), RequestFailure::kRead),
            GbkText(u8"713 读取数据失败!"));
  EXPECT_EQ(ResolutionFailure(Text(), std::nullopt), none);
}

}  // namespace
}  // namespace velmora
