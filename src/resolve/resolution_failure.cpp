#include "resolve/resolution_failure.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "net/request_failure.h"
#include "text/charset.h"

namespace velmora {

namespace {

constexpr std::size_t kMaxMessageChars = 100;
// A service's refusal is a few hundred bytes; a longer answer is not read.
constexpr int kMaxAnswerBytes = 64 * 1024;

// The four hex digits of a \u escape at json[at].
std::optional<char32_t> HexUnit(std::string_view json, std::size_t at) {
  if (at + 4 > json.size()) return std::nullopt;
  const char* end = json.data() + at + 4;
  std::uint32_t unit = 0;
  std::from_chars_result read = std::from_chars(json.data() + at, end, unit, 16);
  if (read.ec != std::errc() || read.ptr != end) return std::nullopt;
  return static_cast<char32_t>(unit);
}

bool IsHighSurrogate(std::optional<char32_t> unit) {
  return unit && *unit >= 0xD800 && *unit <= 0xDBFF;
}
bool IsLowSurrogate(std::optional<char32_t> unit) {
  return unit && *unit >= 0xDC00 && *unit <= 0xDFFF;
}

// The answer as the parser is given it, with two faults of careless services
// forgiven: control bytes become blanks (inside a string the parser would
// refuse the whole answer), and a \u escape of half a surrogate pair without
// its other half becomes U+FFFD.
std::string Forgiven(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    char c = json[i];
    if (static_cast<unsigned char>(c) < 0x20) {
      out += ' ';
      continue;
    }
    if (c == '"') inString = !inString;
    if (!inString || c != '\\' || i + 1 == json.size()) {
      out += c;
      continue;
    }
    std::optional<char32_t> unit = json[i + 1] == 'u' ? HexUnit(json, i + 2) : std::nullopt;
    std::size_t length = 2;  // the escape, or a \u with its digits to come
    if (IsHighSurrogate(unit) && json.substr(i + 6, 2) == "\\u" &&
        IsLowSurrogate(HexUnit(json, i + 8))) {
      length = 12;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      out += "\\ufffd";
      i += 5;
      continue;
    }
    out.append(json.substr(i, length));
    i += length - 1;
  }
  return out;
}

// The answer's top-level object; null when it is too long, no JSON or no
// object.
nlohmann::json Parsed(const Text& answer) {
  if (answer.size() > kMaxAnswerBytes) return nullptr;
  nlohmann::json json = nlohmann::json::parse(Forgiven(answer.view()), nullptr, false);
  return json.is_object() ? json : nullptr;
}

// The first kMaxMessageChars characters, without blanks at either end.
std::string Shortened(std::string utf8) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && chars++ == kMaxMessageChars) {
      utf8.resize(i);
      break;
    }
  }
  std::size_t first = utf8.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return utf8.substr(first, utf8.find_last_not_of(' ') - first + 1);
}

// A string under key, on one line: control characters become blanks.
Text MessageOf(const nlohmann::json& json, const char* key) {
  auto value = json.find(key);
  if (value == json.end() || !value->is_string()) return Text();
  std::string message = value->get<std::string>();
  for (char& c : message)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return Utf8ToText(Shortened(std::move(message)));
}

bool Refuses(const nlohmann::json& json) {
  auto success = json.find("success");
  return success != json.end() && success->is_boolean() && !success->get<bool>();
}

// A "code" given as a number, or as a string that starts with one, that is
// not 200.
bool ErrorCode(const nlohmann::json& json) {
  auto code = json.find("code");
  if (code == json.end()) return false;
  std::string text = code->is_string()   ? code->get<std::string>()
                     : code->is_number() ? code->dump()
                                         : std::string();
  std::size_t end = text.starts_with('-') ? 1 : 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  std::string_view digits = std::string_view(text).substr(0, end);
  return !digits.empty() && digits != "-" && digits != "200";
}

Text ServiceMessage(const Text& answer) {
  nlohmann::json json = Parsed(answer);
  Text message;
  if (Refuses(json)) message = MessageOf(json, "message");
  if (message.empty() && ErrorCode(json)) message = MessageOf(json, "msg");
  return message;
}

}  // namespace

const Text& NoAddressInAnswer() {
  static const Text text = GbkText(u8"返回结果中没有播放地址");
  return text;
}

Text ResolutionFailure(const Text& answer, std::optional<RequestFailure> requestFailure) {
  if (requestFailure) return FailureText(*requestFailure);
  Text message = ServiceMessage(answer);
  if (message.empty()) return NoAddressInAnswer();
  // The service writes in its own words, often English: framed, so the
  // Chinese window says whose words they are.
  static const Text kFromService = GbkText(u8"服务返回：");
  return kFromService + message;
}

}  // namespace velmora
