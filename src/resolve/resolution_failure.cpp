#include "resolve/resolution_failure.h"

#include <optional>
#include <string>
#include <string_view>

#include "http/request_failure.h"
#include "text/charset.h"
#include "text/search.h"

namespace velmora {

namespace {

constexpr std::size_t kMaxMessageChars = 100;

std::size_t SkipBlanks(std::string_view json, std::size_t at) {
  while (at < json.size() &&
         (json[at] == ' ' || json[at] == '\t' || json[at] == '\r' || json[at] == '\n'))
    ++at;
  return at;
}

// Where the value of the first "key": in the answer begins (0-based). A key
// never follows a lead byte, so the double-byte stepping of FindText cannot
// hide one; inside a string its quotes are escaped and do not match.
std::optional<std::size_t> ValueOf(const Text& json, std::string_view key) {
  const Text quoted(std::string("\"").append(key).append("\""));
  std::string_view bytes = json.view();
  for (int at = FindText(json, quoted); at != -1; at = FindText(json, quoted, at + 1)) {
    std::size_t colon = SkipBlanks(bytes, static_cast<std::size_t>(at - 1 + quoted.size()));
    if (colon < bytes.size() && bytes[colon] == ':') return SkipBlanks(bytes, colon + 1);
  }
  return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x20) {
    out += ' ';
  } else if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The four hex digits of a \u escape at json[at].
std::optional<char32_t> HexUnit(std::string_view json, std::size_t at) {
  if (at + 4 > json.size()) return std::nullopt;
  char32_t unit = 0;
  for (char c : json.substr(at, 4)) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    unit = unit * 16 + static_cast<char32_t>(digit);
  }
  return unit;
}

// The JSON string whose opening quote is at json[at], unescaped into UTF-8;
// nothing when no whole string stands there.
std::optional<std::string> StringAt(std::string_view json, std::size_t at) {
  if (at >= json.size() || json[at] != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = at + 1; i < json.size(); ++i) {
    auto c = static_cast<unsigned char>(json[i]);
    if (c == '"') return out;
    if (c != '\\') {
      out += c < 0x20 ? ' ' : static_cast<char>(c);
      continue;
    }
    if (++i == json.size()) break;
    switch (json[i]) {
      case 'u': {
        std::optional<char32_t> unit = HexUnit(json, i + 1);
        if (!unit) return std::nullopt;
        i += 4;
        char32_t code = *unit;
        if (code >= 0xD800 && code <= 0xDBFF && json.substr(i + 1, 2) == "\\u") {
          std::optional<char32_t> low = HexUnit(json, i + 3);
          if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
            i += 6;
          }
        }
        AppendUtf8(out, code >= 0xD800 && code <= 0xDFFF ? U'\uFFFD' : code);
        break;
      }
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        out += ' ';
        break;
      default:  // \" \\ \/ and anything else stand for themselves
        out += json[i];
    }
  }
  return std::nullopt;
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

Text MessageOf(const Text& json, std::string_view key) {
  std::optional<std::size_t> at = ValueOf(json, key);
  if (!at) return Text();
  std::optional<std::string> message = StringAt(json.view(), *at);
  return message ? Utf8ToText(Shortened(*message)) : Text();
}

bool Refuses(const Text& json) {
  std::optional<std::size_t> success = ValueOf(json, "success");
  return success && json.view().substr(*success).starts_with("false");
}

// A "code" given as a number, or as a string of one, that is not 200.
bool ErrorCode(const Text& json) {
  std::optional<std::size_t> at = ValueOf(json, "code");
  if (!at) return false;
  std::string_view bytes = json.view();
  std::size_t start = *at < bytes.size() && bytes[*at] == '"' ? *at + 1 : *at;
  std::size_t end = start;
  if (end < bytes.size() && bytes[end] == '-') ++end;
  while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
  std::string_view digits = bytes.substr(start, end - start);
  return !digits.empty() && digits != "-" && digits != "200";
}

Text ServiceMessage(const Text& answer) {
  Text message;
  if (Refuses(answer)) message = MessageOf(answer, "message");
  if (message.empty() && ErrorCode(answer)) message = MessageOf(answer, "msg");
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
  return message.empty() ? NoAddressInAnswer() : message;
}

}  // namespace velmora
